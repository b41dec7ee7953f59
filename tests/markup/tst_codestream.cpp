// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Code read as a stream, in chunks of any size, reads as the whole code
// does: the same text, figures and stops, or the same error.
#include "markup/CodeStream.h"
#include "markup/CodeWriter.h"
#include "markup/DecodeCode.h"

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

namespace {

QByteArray randomText(QRandomGenerator& random) {
    static const char* const kPieces[] = {"a",   "Z",        " ",         "  ",
                                          "\n",  "\r\n",     "<",         ">",
                                          "&",   "\"",       "'",         "[",
                                          "]",   "&amp;",    "&copy;",    "<b>",
                                          "[b]", "\xd0\x96", "e\xcc\x81", "\xf0\x9f\x98\x80",
                                          "\t",  "x y",      "&lt;"};
    QByteArray text;
    const int pieces = random.bounded(1, 60);
    for (int i = 0; i < pieces; ++i)
        text += kPieces[random.bounded(int(std::size(kPieces)))];
    return text;
}

QByteArray randomCode(QRandomGenerator& random) {
    static const CodeKind kKinds[] = {CodeKind::HtmlDoubleQuoted, CodeKind::HtmlSingleQuoted,
                                      CodeKind::HtmlUnquoted, CodeKind::BBCode, CodeKind::Ansi};
    CodeOptions options;
    options.kind = kKinds[random.bounded(int(std::size(kKinds)))];
    options.tag = random.bounded(2) ? TagKind::SpanTag : TagKind::FontTag;
    options.escape =
        options.kind != CodeKind::BBCode && options.kind != CodeKind::Ansi && random.bounded(2);
    options.skipSpaces = random.bounded(2);
    if (random.bounded(4) == 0)
        options.merge = 0.05;
    const Gradient g = Gradient::TwoColor(RgbColor(random.bounded(256), 0, 255),
                                          RgbColor(0, random.bounded(256), 0));
    const QByteArray text = randomText(random); // the writer reads it in place
    CodeWriter writer(text, g, options);
    QByteArray code;
    while (!writer.atEnd())
        code += writer.nextChunk();
    return code;
}

// Something that is not our own code, somewhere in it.
void damage(QRandomGenerator& random, QByteArray& code) {
    static const char* const kInserts[] = {"<b>",         "&amp;", "x",
                                           "<br>",        "[b]",   "\x1b[31m",
                                           "</span>",     " ",     "<font color=\"#00ff00\">",
                                           "[color=red]", "<span"};
    for (int tries = 0; tries < 20; ++tries) {
        const qsizetype at = random.bounded(code.size() + 1);
        if (at == code.size() || static_cast<unsigned char>(code[at]) < 0x80) {
            code.insert(at, kInserts[random.bounded(int(std::size(kInserts)))]);
            return;
        }
    }
}

struct Read {
    bool ok = false;
    QByteArray text;
    QString error;
    QString figures;
};

QString figuresOf(DecodedKind kind, std::optional<TagKind> tag, qsizetype runs, qsizetype clusters,
                  const Gradient& stops) {
    QString f = DecodedKindName(kind) +
                QStringLiteral(" %1 %2 %3").arg(tag ? int(*tag) : -1).arg(runs).arg(clusters);
    for (const GradientStop& s : stops.stops)
        f += QStringLiteral(" %1@%2").arg(s.color.bits()).arg(s.position.value_or(-1));
    return f;
}

Read readWhole(const QByteArray& code) {
    Read r;
    const std::optional<DecodeResult> d = DecodeGradientCode(code, &r.error);
    r.ok = bool(d);
    if (d) {
        r.text = d->text;
        r.figures =
            figuresOf(d->kind, d->tag, qsizetype(d->runs.size()), d->clusters, StopsForDecoded(*d));
    }
    return r;
}

Read readInChunks(const QByteArray& code, QRandomGenerator& random, int largest) {
    Read r;
    CodeStream stream([&r](QByteArrayView text) {
        r.text.append(text.data(), text.size());
        return true;
    });
    qsizetype at = 0;
    bool ok = true;
    while (ok && at < code.size()) {
        const qsizetype n = std::min<qsizetype>(code.size() - at, random.bounded(1, largest + 1));
        ok = stream.feed(QByteArrayView(code).sliced(at, n));
        at += n;
    }
    r.ok = ok && stream.finish();
    r.error = stream.error();
    if (r.ok)
        r.figures = figuresOf(stream.kind(), stream.tag(), stream.runs(), stream.clusters(),
                              stream.stops());
    return r;
}

} // namespace

class TestCodeStream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsTheWholeCode_data();
    void readsAsTheWholeCode();
    void readsCodeWithoutText_data();
    void readsCodeWithoutText();
    void writeFailureStops();
};

void TestCodeStream::readsAsTheWholeCode_data() {
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("largest");
    QTest::newRow("our own code, bytes") << false << 3;
    QTest::newRow("our own code, chunks") << false << 200;
    QTest::newRow("damaged, bytes") << true << 3;
    QTest::newRow("damaged, chunks") << true << 200;
}

void TestCodeStream::readsAsTheWholeCode() {
    QFETCH(bool, damaged);
    QFETCH(int, largest);
    QRandomGenerator random(damaged ? 5 : 6);
    for (int round = 0; round < 600; ++round) {
        QByteArray code = randomCode(random);
        if (damaged)
            damage(random, code);
        const Read whole = readWhole(code);
        const Read chunks = readInChunks(code, random, largest);
        QCOMPARE(chunks.ok, whole.ok);
        QCOMPARE(chunks.error, whole.error);
        if (!whole.ok)
            continue;
        QCOMPARE(chunks.text, whole.text);
        QCOMPARE(chunks.figures, whole.figures);
    }
}

// Colour codes and nothing else: the stream writes no text before any was
// ever held.
void TestCodeStream::readsCodeWithoutText_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("terminal colours") << QByteArray("\x1b[\x1b[21;31;48;5;4m");
    QTest::newRow("a 24-bit colour") << QByteArray("\x1b[38;2;1;2;3m\x1b[0m");
}

void TestCodeStream::readsCodeWithoutText() {
    QFETCH(QByteArray, code);
    const Read whole = readWhole(code);
    QVERIFY(whole.ok);
    QVERIFY(whole.text.isEmpty());
    QRandomGenerator random(7);
    const Read chunks = readInChunks(code, random, 3);
    QVERIFY(chunks.ok);
    QCOMPARE(chunks.text, whole.text);
    QCOMPARE(chunks.figures, whole.figures);
}

void TestCodeStream::writeFailureStops() {
    QByteArray code;
    for (int i = 0; i < 200000; ++i) // text for several writes
        code += "<font color=\"#ff0000\">a</font>";
    int writes = 0;
    CodeStream stream([&writes](QByteArrayView) { return ++writes < 2; });
    bool ok = true;
    for (qsizetype at = 0; ok && at < code.size(); at += 4096)
        ok = stream.feed(
            QByteArrayView(code).sliced(at, std::min<qsizetype>(4096, code.size() - at)));
    QVERIFY(!ok || !stream.finish());
    QVERIFY(stream.error().isEmpty());
    QCOMPARE(writes, 2);
}

QTEST_GUILESS_MAIN(TestCodeStream)
#include "tst_codestream.moc"
