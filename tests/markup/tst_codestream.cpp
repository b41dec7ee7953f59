// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Code read as a stream, in chunks of any size, reads as the whole code
// does: the same text, figures and stops, or the same error.
#include "markup/CodeStream.h"
#include "markup/CodeWriter.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"
#include "markup/PlainPrescan.h"

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

namespace {

// Joins 1 to 59 pieces drawn at random. The table sets bytes that are markup in one kind of code
// beside whole references and characters of two to four bytes, so small chunks will cut between
// the bytes of one character.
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

// Every choice is drawn from the caller's generator, so a fixed seed gives the same codes on each
// run. Adding, removing or reordering a draw changes all the codes that follow it.
QByteArray randomCode(QRandomGenerator& random) {
    static const CodeKind kKinds[] = {CodeKind::HtmlDoubleQuoted, CodeKind::HtmlSingleQuoted,
                                      CodeKind::HtmlUnquoted, CodeKind::BBCode, CodeKind::Ansi};
    CodeOptions options;
    options.kind = kKinds[random.bounded(int(std::size(kKinds)))];
    options.tag = random.bounded(2) ? TagKind::SpanTag : TagKind::FontTag;
    // For BBCode and Ansi the condition stops before the draw: escape stays false and the
    // generator does not advance.
    options.escape =
        options.kind != CodeKind::BBCode && options.kind != CodeKind::Ansi && random.bounded(2);
    options.skipSpaces = random.bounded(2);
    // One code in four is written with merging. The others leave merge as CodeOptions sets it.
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
    // A place is taken only at the end or before an ASCII byte. Continuation bytes are 0x80 and
    // above, so an insert never splits a UTF-8 character. If twenty draws all miss, the code stays
    // as it was, and comparing the two readings still holds.
    for (int tries = 0; tries < 20; ++tries) {
        const qsizetype at = random.bounded(code.size() + 1);
        // The cast matters where char is signed: there a byte such as 0xd0 would be negative and
        // pass for ASCII.
        if (at == code.size() || static_cast<unsigned char>(code[at]) < 0x80) {
            code.insert(at, kInserts[random.bounded(int(std::size(kInserts)))]);
            return;
        }
    }
}

// The outcome of one reading, by either reader, in a form that QCOMPARE can take. The figures are
// filled only when ok. After a failure the text of a whole reading is empty, while that of a
// chunked one holds what was already written.
struct Read {
    bool ok = false;
    QByteArray text;
    QString error;
    QString figures;
};

// Packs the figures into one string, so that one comparison covers them all. A missing tag and a
// missing stop position both become -1: no tag with 3 runs of 5 clusters adds " -1 3 5" to the
// kind's name, and each stop then adds its colour bits, "@" and its position.
QString figuresOf(DecodedKind kind, std::optional<TagKind> tag, qsizetype runs, qsizetype clusters,
                  const Gradient& stops) {
    QString f = DecodedKindName(kind) +
                QStringLiteral(" %1 %2 %3").arg(tag ? int(*tag) : -1).arg(runs).arg(clusters);
    for (const GradientStop& s : stops.stops)
        f += QStringLiteral(" %1@%2").arg(s.color.bits()).arg(s.position.value_or(-1));
    return f;
}

// Gives the reading that the chunked ones are measured against, with stops worked out from the
// decoded runs.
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

// The code in chunks of the sizes that size(at) gives, each with its plain
// pieces read ahead when readAhead.
template <typename Size> Read readInChunks(const QByteArray& code, Size size, bool readAhead) {
    Read r;
    // The sink copies each view into the result. Returning true lets the stream go on;
    // writeFailureStops covers the other answer.
    CodeStream stream([&r](QByteArrayView text) {
        r.text.append(text.data(), text.size());
        return true;
    });
    qsizetype at = 0;
    bool ok = true;
    PlainPrescan prescan;
    while (ok && at < code.size()) {
        // The last chunk is cut to what is left, so size may give more than remains. It must give
        // at least 1, or at would never advance.
        const QByteArrayView chunk =
            QByteArrayView(code).sliced(at, std::min<qsizetype>(code.size() - at, size(at)));
        // The prescan has to describe the very chunk fed next, so it is made again for each one
        // before feed.
        if (readAhead)
            PrescanPlainPieces(chunk, prescan);
        ok = stream.feed(chunk, readAhead ? &prescan : nullptr);
        at += chunk.size();
    }
    // The stream is finished only if every feed succeeded. An empty code skips the loop and goes
    // straight to finish.
    r.ok = ok && stream.finish();
    // Taken after finish, so an error that shows only at the end of the code is included.
    r.error = stream.error();
    if (r.ok)
        r.figures = figuresOf(stream.kind(), stream.tag(), stream.runs(), stream.clusters(),
                              stream.stops());
    return r;
}

// Chunks of 1 to largest bytes. Each size is drawn when its chunk is cut, so the number of draws
// depends on the code's length and on where reading stops.
Read readInChunks(const QByteArray& code, QRandomGenerator& random, int largest,
                  bool readAhead = false) {
    return readInChunks(
        code, [&](qsizetype) { return qsizetype(random.bounded(1, largest + 1)); }, readAhead);
}

// Our own code of a text with plain pieces, white space, references,
// markup characters and long clusters between them.
QByteArray ownCode(CodeKind kind, TagKind tag, bool escape, bool skipSpaces) {
    QByteArray text;
    // The conditions are tried in order. Steps 0 and 1 give "word ", 2 gives the long clusters and
    // 3 the Cyrillic line. Step 23 fits both remainders and gives the Cyrillic one, which is
    // tested first.
    for (int i = 0; i < 40; ++i)
        text += i == 17      ? "a&b <c> "
                : i % 5 == 3 ? "Привет\r\n"
                : i % 7 == 2 ? "e\xcc\x81 \xf0\x9f\x98\x80\n"
                             : "word ";
    CodeOptions options;
    options.kind = kind;
    options.tag = tag;
    options.escape = escape;
    options.skipSpaces = skipSpaces;
    CodeWriter writer(text, Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255)), options);
    QByteArray code;
    while (!writer.atEnd())
        code += writer.nextChunk();
    return code;
}

} // namespace

// The comparing tests bring both readings into a Read and match them field by field. The others
// drive a CodeStream themselves, because they look at what its sink receives: how many writes, of
// what sizes, and whose text.
class TestCodeStream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsTheWholeCode_data();
    void readsAsTheWholeCode();
    void readsCodeWithoutText_data();
    void readsCodeWithoutText();
    void writeFailureStops();
    void readAheadAtEveryBorder_data();
    void readAheadAtEveryBorder();
    void takesWhatWasReadAhead();
    void writesWhereItWouldUnread();
};

// With a largest of 3, cuts fall inside tags, references and characters. With 200, a chunk can
// hold several pieces. The sign of the column carries the read-ahead choice, so -3000 means chunks
// of up to 3000 bytes, each with a prescan.
void TestCodeStream::readsAsTheWholeCode_data() {
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("largest");
    QTest::newRow("our own code, bytes") << false << 3;
    QTest::newRow("our own code, chunks") << false << 200;
    QTest::newRow("damaged, bytes") << true << 3;
    QTest::newRow("damaged, chunks") << true << 200;
    QTest::newRow("our own code, long chunks read ahead") << false << -3000;
    QTest::newRow("damaged, long chunks read ahead") << true << -3000;
}

void TestCodeStream::readsAsTheWholeCode() {
    QFETCH(bool, damaged);
    QFETCH(int, largest); // negative: chunks read ahead
    // Codes and chunk sizes come from this one generator, so rows with the same seed share their
    // first code and then drift apart.
    QRandomGenerator random(damaged ? 5 : 6);
    // The figures of damaged codes cost most; long chunks need fewer rounds.
    const int rounds = largest < 0 ? 200 : 600;
    for (int round = 0; round < rounds; ++round) {
        QByteArray code = randomCode(random);
        if (damaged)
            damage(random, code);
        const Read whole = readWhole(code);
        const Read chunks = readInChunks(code, random, std::abs(largest), largest < 0);
        QCOMPARE(chunks.ok, whole.ok);
        QCOMPARE(chunks.error, whole.error);
        // On a refused code only the verdict and the message can be compared, since the stream may
        // have written text before it met the fault.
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
    // A second escape interrupts the first, and its list mixes a foreground, 31, with a
    // background, 48;5;4.
    QTest::newRow("terminal colours") << QByteArray("\x1b[\x1b[21;31;48;5;4m");
    QTest::newRow("a 24-bit colour") << QByteArray("\x1b[38;2;1;2;3m\x1b[0m");
}

void TestCodeStream::readsCodeWithoutText() {
    QFETCH(QByteArray, code);
    const Read whole = readWhole(code);
    // These two checks guard the rows: a code that failed to decode or held text would not test
    // the case.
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
    // The sink accepts the first write and refuses the second.
    CodeStream stream([&writes](QByteArrayView) { return ++writes < 2; });
    bool ok = true;
    for (qsizetype at = 0; ok && at < code.size(); at += 4096)
        ok = stream.feed(
            QByteArrayView(code).sliced(at, std::min<qsizetype>(4096, code.size() - at)));
    // The refusal may surface in a feed or only in finish. Once a feed has failed, finish is not
    // called.
    QVERIFY(!ok || !stream.finish());
    // The message is for faults in the code, so a refusing sink leaves it empty. The count of 2
    // shows that nothing was written after the refusal.
    QVERIFY(stream.error().isEmpty());
    QCOMPARE(writes, 2);
}

void TestCodeStream::readAheadAtEveryBorder_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("span") << ownCode(CodeKind::HtmlDoubleQuoted, TagKind::SpanTag, false, false);
    QTest::newRow("font, escaped, skipping spaces")
        << ownCode(CodeKind::HtmlDoubleQuoted, TagKind::FontTag, true, true);
    QTest::newRow("single quotes, escaped")
        << ownCode(CodeKind::HtmlSingleQuoted, TagKind::SpanTag, true, false);
    QTest::newRow("unquoted, skipping spaces")
        << ownCode(CodeKind::HtmlUnquoted, TagKind::FontTag, false, true);
    QTest::newRow("bbcode") << ownCode(CodeKind::BBCode, TagKind::SpanTag, false, false);
}

// Two chunks, each read ahead, cut at every byte: the text and figures of
// the whole code.
void TestCodeStream::readAheadAtEveryBorder() {
    QFETCH(QByteArray, code);
    // Holds the rows to a minimum length, so that a shortened ownCode fails here instead of
    // quietly testing less.
    QVERIFY(code.size() > 3 * kChunkJoinBytes);
    const Read whole = readWhole(code);
    QVERIFY(whole.ok);
    for (qsizetype border = 1; border < code.size(); ++border) {
        // The first chunk ends at the border, and the huge second size is cut to the rest. With
        // borders from 1 to the size less 1, there are always two chunks and neither is empty.
        const Read chunks = readInChunks(
            code, [border](qsizetype at) { return at == 0 ? border : qsizetype(1) << 30; }, true);
        QVERIFY(chunks.ok);
        // Compared by hand so that the failure can name the border.
        if (chunks.text != whole.text || chunks.figures != whole.figures)
            QFAIL(qPrintable(QStringLiteral("the border at %1 reads otherwise").arg(border)));
    }
}

// Where the stream's reading comes to a stretch read ahead, it takes the
// stretch's text and colours as they were read there.
void TestCodeStream::takesWhatWasReadAhead() {
    QByteArray code;
    for (int i = 0; i < 400; ++i)
        code += "<span style=\"color:#ff0000\">a</span>";
    const qsizetype border = 35 * 7 + 3; // inside the eighth piece
    PlainPrescan prescan;
    // Only the second chunk is read ahead. The cut lies within a piece, so that chunk opens in the
    // middle of one.
    PrescanPlainPieces(QByteArrayView(code).sliced(border), prescan);
    QVERIFY(!prescan.stretches.empty());
    // The code holds only the letter a, so each b in the output must have come from the prescan
    // and not from the stream's own reading.
    std::fill(prescan.text.begin(), prescan.text.end(), 'b');
    QByteArray text;
    CodeStream stream([&text](QByteArrayView t) {
        text.append(t.data(), t.size());
        return true;
    });
    QVERIFY(stream.feed(QByteArrayView(code).first(border)));
    QVERIFY(stream.feed(QByteArrayView(code).sliced(border), &prescan));
    QVERIFY(stream.finish());
    // The length shows that no piece was lost or read twice where the two ways of reading meet.
    QCOMPARE(text.size(), 400);
    QVERIFY(text.startsWith(QByteArray(8, 'a')));
    // The pieces within a scan's reach of the end, the stream reads itself.
    QVERIFY(text.sliced(40).startsWith(QByteArray(300, 'b')));
    // All the pieces have the same colour, yet each counts as a run of its own.
    QCOMPARE(stream.runs(), 400);
    QCOMPARE(stream.clusters(), 400);
}

// The text goes out in the same writes with the pieces read ahead as
// without, so a fault found later leaves the same text written.
void TestCodeStream::writesWhereItWouldUnread() {
    QByteArray text;
    for (int i = 0; text.size() < 300000; ++i)
        text += i % 9 ? "Привет, мир " : "«a» — b\n";
    const QByteArray code = MakeGradientCode(text, RgbColor(255, 0, 0), RgbColor(0, 0, 255),
                                             CodeKind::HtmlDoubleQuoted, TagKind::SpanTag);
    // One list of write sizes for each round, indexed by the flag: 0 without read-ahead, 1 with
    // it.
    std::vector<qsizetype> writes[2];
    for (const bool readAhead : {false, true}) {
        std::vector<qsizetype>& sizes = writes[readAhead];
        CodeStream stream([&sizes](QByteArrayView t) {
            sizes.push_back(t.size());
            return true;
        });
        PlainPrescan prescan;
        for (qsizetype at = 0; at < code.size(); at += 100001) {
            const QByteArrayView chunk = QByteArrayView(code).sliced(at).first(
                std::min<qsizetype>(100001, code.size() - at));
            // Made in both rounds but handed over only in the second, so the chunks are cut alike
            // and the pointer is the only difference.
            PrescanPlainPieces(chunk, prescan);
            QVERIFY(stream.feed(chunk, readAhead ? &prescan : nullptr));
        }
        QVERIFY(stream.finish());
    }
    // With only a write or two, equal lists would prove little. The comparison after it covers the
    // number, order and size of the writes.
    QVERIFY(writes[0].size() > 3);
    QCOMPARE(writes[1], writes[0]);
}

QTEST_GUILESS_MAIN(TestCodeStream)
#include "tst_codestream.moc"
