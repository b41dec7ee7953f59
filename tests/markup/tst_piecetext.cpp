// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fast writer with white space skipped and the text escaped, against the
// general writer, which writes every recoloured code.
#include "gradient/Gradient.h"
#include "markup/CodeWriter.h"
#include "markup/MakeGradientCode.h"
#include "markup/PieceRing.h"
#include "unicode/GraphemeClusters.h"

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

namespace {

// Every White_Space character, CR LF, a space under a combining mark (no
// longer white space), emoji, combining marks, every character HTML
// escapes, code already in the text, and the plain letters that make up most
// of a text, so that long stretches are written a block at a time.
const char* const kPool[] = {
    "a",
    "b",
    "Я",
    "ё",
    "中",
    "«",
    "»",
    "—",
    "…",
    " ",
    " ",
    " ",
    "\t",
    "\n",
    "\r",
    "\r\n",
    "\x0B",
    "\x0C",
    "\xC2\x85",
    "\xC2\xA0",
    "\xE1\x9A\x80",
    "\xE2\x80\x80",
    "\xE2\x80\x85",
    "\xE2\x80\x8A",
    "\xE2\x80\xA8",
    "\xE2\x80\xA9",
    "\xE2\x80\xAF",
    "\xE2\x81\x9F",
    "\xE3\x80\x80",
    "\xE2\x80\x8B" /* zero-width space: not White_Space */,
    " \xCC\x81",
    "e\xCC\x81\xCC\x82",
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
    "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA",
    "&",
    "<",
    ">",
    "\"",
    "'",
    "&amp;",
    "<span style=\"color:#ff0000\">x</span>",
    "[color=#00ff00]y[/color]",
    "\xE2\x80\x94 "};

// Draws pool entries until the text holds at least the given number of bytes, so it may run over
// by part of the last entry. A plainShare of 97 means that about 97 draws in 100 are forced to the
// first three entries, the plain letters; the other draws take from the whole pool, which holds
// those letters too.
QByteArray randomText(QRandomGenerator& random, qsizetype bytes, int plainShare) {
    QByteArray text;
    while (text.size() < bytes) {
        text += random.bounded(100) < plainShare ? kPool[random.bounded(3)]
                                                 : kPool[random.bounded(int(std::size(kPool)))];
    }
    return text;
}

// The general writer's code: a recolouring, even one that changes nothing,
// is its alone.
QByteArray general(const QByteArray& text, const Gradient& gradient, CodeOptions options) {
    // The options are a copy, so the caller's set stays without a recolouring and can go on to the
    // fast writer.
    options.recolor = [](ColorValue c) { return c; };
    return MakeCode(text, gradient, options).code;
}

// The fast writer's code, written into buffers only as large as the next
// piece needs (or chunk, when larger), so that every place where a piece
// does not fit is tried.
QByteArray fast(const QByteArray& text, const Gradient& gradient, const CodeOptions& options,
                qsizetype chunk) {
    GradientCodeWriter writer(text, gradient, options.kind, options.tag, nullptr,
                              PieceText{options.skipSpaces, options.escape, nullptr});
    QByteArray code, buffer;
    while (!writer.atEnd()) {
        // The size is asked for again before each write, since pieces differ in length. With chunk
        // 1 the buffer is just the next piece's size; with 64 KiB one call has room for many
        // pieces.
        buffer.resize(std::max(chunk, writer.nextPieceSize()));
        char* const end = writer.write(buffer.data(), buffer.data() + buffer.size());
        // Only the bytes up to the returned end count: the rest of the buffer is unwritten or left
        // over from an earlier round.
        code += QByteArrayView(buffer.constData(), end - buffer.constData());
    }
    return code;
}

// One setting of the two text options; the name only serves to tell in a warning which setting
// failed.
struct Mode {
    const char* name;
    bool skipSpaces;
    bool escape;
};
// The setting with both options off is left out, as these tests are about skipping and escaping.
constexpr Mode kModes[] = {{"skip", true, false}, {"escape", false, true}, {"both", true, true}};

// Index 1 puts the green stop between the two end colours, at 30 on a scale of 100, so the two
// halves of the gradient are uneven.
Gradient threeStops() {
    Gradient g = Gradient::TwoColor(ColorValue(0x102030), ColorValue(0xF0E0D0));
    g.stops.insert(1, {ColorValue(0x00FF00), 30.0});
    g.space = ColorSpace::Oklch;
    return g;
}

} // namespace

// Qt Test runs the slots in the order of their declaration and calls a slot ending in _data first,
// to fill the rows for its namesake.
class TestPieceText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameCodeAsGeneralWriter_data();
    void sameCodeAsGeneralWriter();
    void edges_data();
    void edges();
    void ringSameAsOneThread();
};

// The enums go through the table as int and are cast back in the test. The last column is
// randomText's share of plain letters in percent.
void TestPieceText::sameCodeAsGeneralWriter_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tag");
    QTest::addColumn<Gradient>("gradient");
    QTest::addColumn<int>("plainShare");
    const Gradient two = Gradient::TwoColor(ColorValue(0x000000), ColorValue(0xFFFFFF));
    // Few colours, so that a colour lasts for many blocks of the text.
    const Gradient close = Gradient::TwoColor(ColorValue(0x000000), ColorValue(0x000003));
    QTest::newRow("html-dq span, mixed")
        << int(CodeKind::HtmlDoubleQuoted) << int(TagKind::SpanTag) << two << 20;
    QTest::newRow("html-dq span, few colours, mixed")
        << int(CodeKind::HtmlDoubleQuoted) << int(TagKind::SpanTag) << close << 50;
    // At 97 only about three draws in a hundred come from the whole pool, so stretches of plain
    // letters run to some thirty draws on average.
    QTest::newRow("html-dq span, few colours, mostly letters")
        << int(CodeKind::HtmlDoubleQuoted) << int(TagKind::SpanTag) << close << 97;
    QTest::newRow("bbcode, few colours")
        << int(CodeKind::BBCode) << int(TagKind::FontTag) << close << 95;
    QTest::newRow("html-dq font, mostly letters")
        << int(CodeKind::HtmlDoubleQuoted) << int(TagKind::FontTag) << two << 90;
    QTest::newRow("html-sq, stops")
        << int(CodeKind::HtmlSingleQuoted) << int(TagKind::SpanTag) << threeStops() << 70;
    QTest::newRow("html-unquoted font, stops")
        << int(CodeKind::HtmlUnquoted) << int(TagKind::FontTag) << threeStops() << 50;
    QTest::newRow("bbcode") << int(CodeKind::BBCode) << int(TagKind::FontTag) << two << 80;
}

// Each random text is coded once by the general writer, and three results must equal it byte for
// byte: the fast writer with the smallest buffers, the fast writer with a large one, and MakeCode
// left to choose its own path.
void TestPieceText::sameCodeAsGeneralWriter() {
    QFETCH(int, kind);
    QFETCH(int, tag);
    QFETCH(Gradient, gradient);
    QFETCH(int, plainShare);
    // The seed comes from the row's own values, so a row gets the same texts in every run, even
    // when it is run alone.
    QRandomGenerator random(quint32(kind * 7 + tag + plainShare));
    for (const Mode& mode : kModes) {
        if (mode.escape && kind == int(CodeKind::BBCode))
            continue; // only HTML takes entities
        CodeOptions options;
        options.kind = CodeKind(kind);
        options.tag = TagKind(tag);
        options.skipSpaces = mode.skipSpaces;
        options.escape = mode.escape;
        for (int round = 0; round < 60; ++round) {
            // The upper bound is exclusive: 1 to 1999 bytes are asked for, so the text is never
            // empty.
            const QByteArray text = randomText(random, random.bounded(1, 2000), plainShare);
            const QByteArray expected = general(text, gradient, options);
            for (const qsizetype chunk : {qsizetype(1), qsizetype(64 * 1024)}) {
                const QByteArray code = fast(text, gradient, options, chunk);
                // Compared by hand first, so that the mode, the chunk and the text can be printed
                // before QCOMPARE ends the test. Percent-encoding keeps control characters and odd
                // white space readable in the log.
                if (code != expected) {
                    qWarning("%s, chunk %lld, text: %s", mode.name, qlonglong(chunk),
                             text.toPercentEncoding().constData());
                    QCOMPARE(code, expected);
                }
            }
            QCOMPARE(MakeCode(text, gradient, options).code, expected);
        }
    }
}

void TestPieceText::edges_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("white space only") << QByteArray(" \t\r\n\xC2\xA0\xE3\x80\x80 ");
    QTest::newRow("one character among white space") << QByteArray("  \r\n x \xE2\x80\x80\t");
    QTest::newRow("two among white space") << QByteArray("\r\n x\xE3\x80\x80y \r\n");
    QTest::newRow("white space at both ends")
        << (QByteArray(" \r\n ") + QByteArray("ab ").repeated(50) + QByteArray("\t\xC2\xA0"));
    QTest::newRow("every special, long") << QByteArray("&<>\"'ab").repeated(40);
    QTest::newRow("code in the text")
        << QByteArray("<span style=\"color:#ff0000\">&amp;&#39;</span> ").repeated(10);
    // Each unit is 63 characters and CR LF, 65 bytes in all. The first CR is byte 63 and its LF
    // byte 64, so the pair straddles a multiple of 64, and so of 16 and 32; each further unit
    // moves the pair on by one byte.
    QTest::newRow("CR LF over block ends") << QByteArray("abcdefghijklmnopqrstuvwxyz0123456789"
                                                         "abcdefghijklmnopqrstuvwxyz0\r\n")
                                                  .repeated(9);
    // Both gaps are 300 bytes long, one of single-byte spaces and one of 100 three-byte ones.
    QTest::newRow("long spaces") << (QByteArray("a") + QByteArray(" ").repeated(300) + "b" +
                                     QByteArray("\xE3\x80\x80").repeated(100) + "c");
    // The first space and its 3000 two-byte accents form one cluster of 6001 bytes that is not
    // white space, so skipping must still colour it; the space before y is an ordinary one.
    QTest::newRow("a space under accents")
        << (QByteArray("x") + " " + QByteArray("\xCC\x81").repeated(3000) + " y");
}

// Kind and tag stay at the defaults of CodeOptions. The last gradient has ends one step of blue
// apart, so a single colour covers a long stretch of the text.
void TestPieceText::edges() {
    QFETCH(QByteArray, text);
    for (const Gradient& gradient :
         {Gradient::TwoColor(ColorValue(0xFF0000), ColorValue(0x0000FF)), threeStops(),
          Gradient::TwoColor(ColorValue(0x000000), ColorValue(0x000001))}) {
        for (const Mode& mode : kModes) {
            CodeOptions options;
            options.skipSpaces = mode.skipSpaces;
            options.escape = mode.escape;
            const QByteArray expected = general(text, gradient, options);
            QCOMPARE(fast(text, gradient, options, 1), expected);
            QCOMPARE(MakeCode(text, gradient, options).code, expected);
        }
    }
}

// The ring's stretches are joined and held against the general writer, so the expected bytes owe
// nothing to the way the text was cut.
void TestPieceText::ringSameAsOneThread() {
    // Parts cut where white space begins or ends them, however short.
    QRandomGenerator random(31);
    const Gradient gradient = Gradient::TwoColor(ColorValue(0x000000), ColorValue(0x000003));
    // A part of 16 bytes is shorter than the pool's family emoji, one cluster of 18 bytes; 61
    // keeps the cuts off round offsets.
    for (const qsizetype part : {qsizetype(16), qsizetype(61), qsizetype(300)}) {
        for (const Mode& mode : kModes) {
            CodeOptions options;
            options.skipSpaces = mode.skipSpaces;
            options.escape = mode.escape;
            for (int round = 0; round < 10; ++round) {
                // Between 2 and 39 parts and up to 4 bytes more, so the last part is often a short
                // one.
                const QByteArray text =
                    randomText(random, part * random.bounded(2, 40) + random.bounded(5), 40);
                const TextScan scan = ScanTextInParts(text, part, 3);
                const auto ring =
                    PieceRing::make(text, gradient, options.kind, options.tag, scan, 3,
                                    PieceText{options.skipSpaces, options.escape, nullptr});
                // No ring is made when the scan found no place to cut. A missing ring is accepted
                // for that reason alone.
                if (!ring) {
                    QVERIFY(scan.marks.empty());
                    continue;
                }
                QByteArray code;
                while (!ring->atEnd())
                    code += ring->next();
                QCOMPARE(code, general(text, gradient, options));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestPieceText)
#include "tst_piecetext.moc"
