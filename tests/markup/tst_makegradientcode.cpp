// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Oklab.h"
#include "color/WebColor.h"
#include "color/Xterm256.h"
#include "fitting/RunFitting.h"
#include "gradient/Gradient.h"
#include "markup/CodeWriter.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/WhiteSpace.h"

#include "common/GradientChecks.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace huestrand;

namespace {

// The colours of the pieces, in order, as "rrggbb".
QStringList colorsOf(const QByteArray& code) {
    // Only lower-case digits after a # match, so this works for the HTML and BB-code kinds but
    // finds nothing in ANSI code or in a template with {HEX}.
    static const QRegularExpression hex(QStringLiteral("#([0-9a-f]{6})"));
    QStringList colors;
    for (const auto& m : hex.globalMatch(QString::fromUtf8(code)))
        colors << m.captured(1);
    return colors;
}

// The characters of the pieces, in order, for span pieces in double quotes.
QList<QByteArray> charactersOf(const QByteArray& code) {
    // A piece begins after the "> that ends its opening tag and runs to the next closing tag:
    // <span style="color:#000000">a</span> gives a. The code must have a closing tag for every
    // opening one.
    QList<QByteArray> chars;
    const QByteArray open = "\">";
    const QByteArray close = "</span>";
    qsizetype at = 0;
    while ((at = code.indexOf(open, at)) >= 0) {
        const qsizetype end = code.indexOf(close, at);
        chars << code.mid(at + open.size(), end - at - open.size());
        // The search goes on from the closing tag, so quotes and brackets inside the piece just
        // taken can't pass for the start of another.
        at = end;
    }
    return chars;
}

// Random text from clusters that test the segmentation and the markup.
QByteArray randomText(QRandomGenerator& random, int clusters) {
    // Each entry is one cluster, even the thumb with its skin tone and the flag of two letters,
    // and none begins with a character that joins the one before. The text therefore has exactly
    // as many clusters as were asked for.
    static const char* const pool[] = {"a",
                                       "Z",
                                       " ",
                                       "\t",
                                       "\n",
                                       "\r\n",
                                       "<",
                                       "&",
                                       "\"",
                                       "'",
                                       ">",
                                       "{",
                                       "}",
                                       "[",
                                       "]",
                                       "Я",
                                       "ё",
                                       "e\xCC\x81",
                                       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                       "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA",
                                       "\xE2\x80\x83",
                                       "\xC2\xA0",
                                       "\xE3\x80\x80",
                                       "\xE4\xB8\xAD",
                                       "\xEF\xBB\xBF"};
    QByteArray text;
    for (int i = 0; i < clusters; ++i)
        text += pool[random.bounded(int(std::size(pool)))];
    return text;
}

// Length limits are checked in code points, which are neither bytes nor QString units: a thumbs-up
// emoji is four bytes and two UTF-16 units but counts as one.
qsizetype codePoints(const QByteArray& utf8) {
    return QString::fromUtf8(utf8).toUcs4().size();
}

} // namespace

// Three ways to the same code are held against each other: MakeGradientCode returns it whole,
// GradientCodeWriter fills buffers the caller provides, and CodeWriter, also behind MakeCode here,
// takes the wider CodeOptions. Fixed expected strings pin down the format and the rounding; random
// texts then check that the ways agree, that merging and length limits keep their bounds, and that
// the decoder returns the text. Random tests use fixed seeds, so a failure repeats.
class TestMakeGradientCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeCode_data();
    void wholeCode();
    void colours_data();
    void colours();
    void characters_data();
    void characters();
    void bbCodeIgnoresTagKind();
    void longTextKeepsExactColours();
    void writerInSmallBuffersMatchesWholeCode_data();
    void writerInSmallBuffersMatchesWholeCode();
    void generalWriterMatchesFastPath();
    void generalWriter_data();
    void generalWriter();
    void rejectsOptions_data();
    void rejectsOptions();
    void ansi256Palette();
    void recolorDrawsEachRunInItsColour();
    void whiteSpaceClusters();
    void mergedRunsStayWithinDistance();
    void longMergedRunsAreThoseOfAStepByStepWalk_data();
    void longMergedRunsAreThoseOfAStepByStepWalk();
    void lengthLimitAlwaysHolds();
    void lengthLimitUsesTheBudget();
    void decodingGivesTheTextBack();
};

// Colours are numbers with red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue, while
// the expected code has them the usual way round. Code kinds 0 to 3 are double-quoted,
// single-quoted and unquoted HTML, then BB-code; tag kind 0 is font.
void TestMakeGradientCode::wholeCode_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("from");
    QTest::addColumn<uint>("to");
    QTest::addColumn<int>("codeKind");
    QTest::addColumn<int>("tagKind");
    QTest::addColumn<QByteArray>("expected");

    // The middle is 255 * 1 / 2 = 127.5. The fraction is dropped from the distance travelled, so a
    // rising channel stops at 127, which is 7f.
    QTest::newRow("abc black to white, single quotes, font")
        << QByteArray("abc") << uint(colors::clBlack) << uint(colors::clWhite) << 1 << 0
        << QByteArray("<font color='#000000'>a</font><font color='#7f7f7f'>b</font>"
                      "<font color='#ffffff'>c</font>");
    // Going down, the same 127 is taken away from 255 and leaves 128, so the middle is 80 here and
    // not 7f. Rounding each value to the nearest would make the two directions agree and break one
    // of these rows.
    QTest::newRow("abc white to black rounds toward the begin colour")
        << QByteArray("abc") << uint(colors::clWhite) << uint(colors::clBlack) << 0 << 1
        << QByteArray("<span style=\"color:#ffffff\">a</span><span style=\"color:#808080\">b</span>"
                      "<span style=\"color:#000000\">c</span>");
    QTest::newRow("Hi red to blue, BB-code")
        << QByteArray("Hi") << 0x0000FFu << 0xFF0000u << 3 << 0
        << QByteArray("[color=#ff0000]H[/color][color=#0000ff]i[/color]");
    // Four characters make three steps of 255 / 3 = 85, or 55 in hex: red goes ff, aa, 55, 00
    // while blue goes the other way.
    QTest::newRow("abcd red to blue, unquoted font")
        << QByteArray("abcd") << 0x0000FFu << 0xFF0000u << 2 << 0
        << QByteArray("<font color=#ff0000>a</font><font color=#aa0055>b</font>"
                      "<font color=#5500aa>c</font><font color=#0000ff>d</font>");
    QTest::newRow("unquoted span")
        << QByteArray("ab") << 0x0000FFu << 0x00FF00u << 2 << 1
        << QByteArray("<span style=color:#ff0000>a</span><span style=color:#00ff00>b</span>");
    QTest::newRow("single-quoted span")
        << QByteArray("ab") << uint(colors::clBlack) << uint(colors::clWhite) << 1 << 1
        << QByteArray("<span style='color:#000000'>a</span><span style='color:#ffffff'>b</span>");
    QTest::newRow("double-quoted font")
        << QByteArray("ab") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 0
        << QByteArray("<font color=\"#000000\">a</font><font color=\"#ffffff\">b</font>");
    // It is the call in wholeCode that turns any number but 0 into SpanTag; the function under
    // test sees a proper TagKind.
    QTest::newRow("any non-zero tag kind is span")
        << QByteArray("ab") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 7
        << QByteArray(
               "<span style=\"color:#000000\">a</span><span style=\"color:#ffffff\">b</span>");
    // Only the low 24 bits count: 0xFF0000FF is read as 0x0000FF, red, and 0x80FF0000 as 0xFF0000,
    // blue.
    QTest::newRow("bits above 23 are ignored")
        << QByteArray("ab") << 0xFF0000FFu << 0x80FF0000u << 3 << 0
        << QByteArray("[color=#ff0000]a[/color][color=#0000ff]b[/color]");
    // MakeGradientCode has no escaping, so even a ] stands unchanged between BB-code tags.
    // Escaping is an option of the general writer.
    QTest::newRow("markup characters go in raw")
        << QByteArray("<&\"]") << uint(colors::clBlack) << uint(colors::clBlack) << 3 << 0
        << QByteArray("[color=#000000]<[/color][color=#000000]&[/color]"
                      "[color=#000000]\"[/color][color=#000000]][/color]");
    QTest::newRow("space and tab are characters")
        << QByteArray(" \t") << uint(colors::clBlack) << uint(colors::clWhite) << 3 << 0
        << QByteArray("[color=#000000] [/color][color=#ffffff]\t[/color]");
    // A gradient needs two characters to have both ends. With none or one the result is empty: the
    // lone character is not returned either.
    QTest::newRow("empty text") << QByteArray() << uint(colors::clBlack) << uint(colors::clWhite)
                                << 0 << 1 << QByteArray();
    QTest::newRow("one character") << QByteArray("x") << uint(colors::clBlack)
                                   << uint(colors::clWhite) << 0 << 1 << QByteArray();
    QTest::newRow("one Cyrillic letter is one character")
        << QByteArray("Я") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 1
        << QByteArray();
    QTest::newRow("one letter with a combining accent is one character")
        << QByteArray("e\xCC\x81") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 1
        << QByteArray();
    QTest::newRow("CR LF alone is one character")
        << QByteArray("\r\n") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 1
        << QByteArray();
    // The number is cast to CodeKind as it is. A kind that MakeGradientCode does not write must
    // give an empty result rather than code in some other format.
    QTest::newRow("code kind 4 gives nothing") << QByteArray("abc") << uint(colors::clBlack)
                                               << uint(colors::clWhite) << 4 << 1 << QByteArray();
    QTest::newRow("code kind -1 gives nothing") << QByteArray("abc") << uint(colors::clBlack)
                                                << uint(colors::clWhite) << -1 << 1 << QByteArray();
}

void TestMakeGradientCode::wholeCode() {
    QFETCH(QByteArray, text);
    QFETCH(uint, from);
    QFETCH(uint, to);
    QFETCH(int, codeKind);
    QFETCH(int, tagKind);
    QFETCH(QByteArray, expected);
    QCOMPARE(MakeGradientCode(text, ColorValue(from), ColorValue(to), CodeKind(codeKind),
                              tagKind != 0 ? TagKind::SpanTag : TagKind::FontTag),
             expected);
}

void TestMakeGradientCode::colours_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("from");
    QTest::addColumn<uint>("to");
    QTest::addColumn<QStringList>("expected");

    // Six characters make five steps of 255 / 5 = 51, which is 33 in hex, so no rounding is
    // involved. Steps are counted in characters; counting the twelve bytes would show at once.
    QTest::newRow("Привет steps by a fifth")
        << QByteArray("Привет") << uint(colors::clBlack) << uint(colors::clWhite)
        << QStringList{"000000", "333333", "666666", "999999", "cccccc", "ffffff"};
    // All six digits differ, so a swapped channel shows: 0x123456 has 56 in its lowest byte, which
    // is red, and is written 563412.
    QTest::newRow("two characters get exactly the ends")
        << QByteArray("ab") << 0x123456u << 0xABCDEFu << QStringList{"563412", "efcdab"};
    QTest::newRow("equal colours everywhere")
        << QByteArray("abcd") << 0x336699u << 0x336699u
        << QStringList{"996633", "996633", "996633", "996633"};
    // Each channel rounds toward its own begin value: at the middle red has risen to 127 (7f)
    // while green has fallen by 127 to 128 (80).
    QTest::newRow("channels rise and fall independently")
        << QByteArray("abc") << 0x00FF00u << 0x0000FFu << QStringList{"00ff00", "7f8000", "ff0000"};
    // Fewer steps than pieces: each step lands exactly on a piece (2 * i / 4),
    // where a colour kept one piece too long would show.
    QTest::newRow("a step lands exactly on a piece")
        << QByteArray("abcde") << 0x000000u << 0x000002u
        << QStringList{"000000", "000000", "010000", "010000", "020000"};
    // From 100 down in six steps: the first takes away 100 / 6 = 16.67, cut to 16, which leaves 84
    // or 54 in hex; the second takes 33 and leaves 67, or 43.
    QTest::newRow("falling channel rounds toward the begin colour")
        << QByteArray("abcdefg") << 0x000064u << 0x000000u
        << QStringList{"640000", "540000", "430000", "320000", "220000", "110000", "000000"};
}

void TestMakeGradientCode::colours() {
    QFETCH(QByteArray, text);
    QFETCH(uint, from);
    QFETCH(uint, to);
    QFETCH(QStringList, expected);
    // The kind must be one that colorsOf can read, with a # before each colour.
    QCOMPARE(colorsOf(MakeGradientCode(text, ColorValue(from), ColorValue(to),
                                       CodeKind::HtmlDoubleQuoted, TagKind::SpanTag)),
             expected);
}

void TestMakeGradientCode::characters_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("Cyrillic letters stay whole")
        << QByteArray("Привет") << QList<QByteArray>{"П", "р", "и", "в", "е", "т"};
    QTest::newRow("CR LF is one piece")
        << QByteArray("a\r\nb") << QList<QByteArray>{"a", "\r\n", "b"};
    QTest::newRow("lone LF is one piece")
        << QByteArray("a\nb") << QList<QByteArray>{"a", "\n", "b"};
    // Only CR followed by LF makes one cluster; in the reverse order each is a line break of its
    // own and takes its own colour.
    QTest::newRow("LF CR are two pieces")
        << QByteArray("a\n\rb") << QList<QByteArray>{"a", "\n", "\r", "b"};
    QTest::newRow("combining accent stays with its letter")
        << QByteArray("ne\xCC\x81") << QList<QByteArray>{"n", "e\xCC\x81"};
    // The literal is split before b because b is a hex digit and would otherwise be read as part
    // of the escape \xBA. The flag itself is a pair of regional indicator letters.
    QTest::newRow("flag stays whole")
        << QByteArray("a\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA"
                      "b")
        << QList<QByteArray>{"a", "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA", "b"};
    // Three emoji held together by two zero-width joiners, 18 bytes in all, make a single piece; a
    // cut at any joiner would show as three people.
    QTest::newRow("family emoji stays whole")
        << QByteArray("x\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")
        << QList<QByteArray>{"x", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F"
                                  "\x91\xA7"};
    QTest::newRow("accented Cyrillic next to plain letters")
        << QByteArray("до\xCC\x81м") << QList<QByteArray>{"д", "о\xCC\x81", "м"};
    // Qt's UTF-8 decoder drops a mark at the very start of its input, so a text taken through
    // QString would lose these three bytes. The writer must keep them, as a piece of their own.
    QTest::newRow("byte order mark at the start stays whole")
        << QByteArray("\xEF\xBB\xBF"
                      "ab")
        << QList<QByteArray>{"\xEF\xBB\xBF", "a", "b"};
    QTest::newRow("byte order mark after a line break stays whole")
        << QByteArray("x\n\xEF\xBB\xBFy") << QList<QByteArray>{"x", "\n", "\xEF\xBB\xBF", "y"};
    // FF can't occur in UTF-8, and D0 starts a two-byte letter that z does not complete. Each
    // becomes a piece with its byte unchanged; a replacement character would alter the user's
    // text.
    QTest::newRow("an invalid byte stays, on its own")
        << QByteArray("a\xFF\xD0z") << QList<QByteArray>{"a", "\xFF", "\xD0", "z"};
}

void TestMakeGradientCode::characters() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, expected);
    const QByteArray code = MakeGradientCode(text, colors::clBlack, colors::clWhite,
                                             CodeKind::HtmlDoubleQuoted, TagKind::SpanTag);
    QCOMPARE(charactersOf(code), expected);
    // Each piece has exactly one colour, so a tag without text or a colour written twice shows as
    // a difference in these counts.
    QCOMPARE(colorsOf(code).size(), expected.size());
}

void TestMakeGradientCode::bbCodeIgnoresTagKind() {
    const QByteArray text = "Привет, мир";
    const QByteArray font = MakeGradientCode(text, ColorValue(0x0000FF), ColorValue(0xFF0000),
                                             CodeKind::BBCode, TagKind::FontTag);
    QVERIFY(font.startsWith("[color=#ff0000]П[/color]"));
    QCOMPARE(MakeGradientCode(text, ColorValue(0x0000FF), ColorValue(0xFF0000), CodeKind::BBCode,
                              TagKind::SpanTag),
             font);
}

void TestMakeGradientCode::longTextKeepsExactColours() {
    // 255 * i passes 2^31 near 8.4 million characters; past that a 32-bit
    // product would give wrong colours.
    const qsizetype n = 9'000'001;
    // With n one above nine million the last index is 9'000'000, a round divisor for the colour
    // worked out below.
    const QByteArray text(n, 'a');
    GradientCodeWriter writer(text, colors::clBlack, colors::clWhite, CodeKind::BBCode,
                              TagKind::FontTag);
    // The opening tag [color=#rrggbb] is 15 bytes, the letter 1 and [/color] 8. All pieces being
    // equally long, piece i starts at byte 24 * i.
    const qsizetype piece = 24;
    QCOMPARE(writer.totalSize(), n * piece);

    // The whole code would be about 216 MB, so it goes through one buffer of 1 MiB and only the
    // two pieces of interest are copied out.
    std::vector<char> buffer(1 << 20);
    qsizetype written = 0;
    QByteArray at8_5M, last;
    while (!writer.atEnd()) {
        char* end = writer.write(buffer.data(), buffer.data() + buffer.size());
        const qsizetype size = end - buffer.data();
        const qsizetype target = 8'500'000 * piece;
        // The target counts from the start of the code, the buffer from the bytes already written,
        // hence the subtraction. Copying a full piece relies on write ending at a piece boundary,
        // so that no piece is split over two buffers.
        if (target >= written && target < written + size)
            at8_5M = QByteArray(buffer.data() + (target - written), piece);
        if (writer.atEnd())
            last = QByteArray(end - piece, piece);
        written += size;
    }
    QCOMPARE(written, n * piece);
    // 255 * 8'500'000 / 9'000'000 = 240.83 -> f0
    QCOMPARE(at8_5M, QByteArray("[color=#f0f0f0]a[/color]"));
    QCOMPARE(last, QByteArray("[color=#ffffff]a[/color]"));
}

void TestMakeGradientCode::writerInSmallBuffersMatchesWholeCode_data() {
    QTest::addColumn<QByteArray>("text");
    // Repeating the text puts CR LF, LF and letters of one and two bytes next to each other many
    // times, so the pieces differ in size and the tightly cut buffer has to change with them.
    QTest::newRow("plain") << QByteArray("Привет, world!\r\nВторая строка\n").repeated(40);
    QTest::newRow("with emoji and accents")
        << QByteArray("Прив\xCC\x81ет \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD a\xCC\x81\r\n").repeated(40);
}

void TestMakeGradientCode::writerInSmallBuffersMatchesWholeCode() {
    QFETCH(QByteArray, text);
    const QByteArray whole = MakeGradientCode(text, ColorValue(0x102030), ColorValue(0xF0E0D0),
                                              CodeKind::HtmlSingleQuoted, TagKind::SpanTag);
    QVERIFY(!whole.isEmpty());

    GradientCodeWriter writer(text, ColorValue(0x102030), ColorValue(0xF0E0D0),
                              CodeKind::HtmlSingleQuoted, TagKind::SpanTag);
    // The total is known before anything is written, so a caller can reserve the space; it has to
    // agree to the byte with the whole code.
    QCOMPARE(writer.totalSize(), whole.size());
    QByteArray pieces;
    std::vector<char> buffer;
    while (!writer.atEnd()) {
        // Just enough room for the next piece each time.
        buffer.assign(std::size_t(writer.nextPieceSize()), '\0');
        char* end = writer.write(buffer.data(), buffer.data() + buffer.size());
        // A write that makes no progress would keep this loop running for ever; the check turns
        // that into a failure.
        QVERIFY(end > buffer.data());
        pieces.append(buffer.data(), end - buffer.data());
    }
    QCOMPARE(pieces, whole);
}

void TestMakeGradientCode::generalWriterMatchesFastPath() {
    // The general writer (made to take it by a recolouring that changes
    // nothing) against the templated one: two sRGB colours give today's code
    // byte for byte, any other gradient the same code from both, in every
    // piece format; one text is longer than a chunk.
    QRandomGenerator random(7);
    for (int round = 0; round < 80; ++round) {
        // Round 0 has 40000 clusters to go past one chunk, the others 1 to 29. A single cluster is
        // useful too: both writers must then give empty code with the status Ok.
        const QByteArray text = randomText(random, round == 0 ? 40000 : random.bounded(1, 30));
        const ColorValue from(random.generate() & 0xFFFFFF), to(random.generate() & 0xFFFFFF);
        const Gradient other = RandomGradient(random);
        // Kinds 0 to 3 are those GradientCodeWriter is tested with; the kinds beyond them need the
        // general writer and have no second source to compare with.
        for (int kind = 0; kind <= 3; ++kind) {
            for (TagKind tag : {TagKind::FontTag, TagKind::SpanTag}) {
                CodeOptions options;
                options.kind = CodeKind(kind);
                options.tag = tag;
                // Returning the colour unchanged is enough to lead MakeCode away from the
                // templated writer. Without it this test would compare that writer with itself.
                options.recolor = [](ColorValue c) { return c; };
                const CodeResult result = MakeCode(text, Gradient::TwoColor(from, to), options);
                QCOMPARE(result.status, CodeWriter::Status::Ok);
                QCOMPARE(result.code, MakeGradientCode(text, from, to, CodeKind(kind), tag));

                QByteArray fast;
                GradientCodeWriter writer(text, other, CodeKind(kind), tag);
                std::vector<char> buffer(std::size_t(1) << 16);
                while (!writer.atEnd()) {
                    // A cluster has no upper limit on its bytes, so a piece may outgrow the 64
                    // KiB. The buffer grows to fit it, and never shrinks.
                    buffer.resize(std::max(buffer.size(), std::size_t(writer.nextPieceSize())));
                    char* end = writer.write(buffer.data(), buffer.data() + buffer.size());
                    fast.append(buffer.data(), end - buffer.data());
                }
                // The size promised is compared once the writer is at its end, and so also covers
                // gradients other than two sRGB colours.
                QCOMPARE(fast.size(), writer.totalSize());
                QCOMPARE(MakeCode(text, other, options).code, fast);
            }
        }
    }
}

// The gradient is black to white in all rows, so 0 or 255 shows that a character is at an end, and
// anything else that it took a step between.
void TestMakeGradientCode::generalWriter_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<bool>("skipSpaces");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<double>("merge"); // below 0: none
    QTest::addColumn<QByteArray>("expected");

    const QString none;
    // The line break is the middle one of three steps, but its grey is never written. SGR 39
    // restores the terminal's own text colour before the break, and the next line sets its colour
    // anew.
    QTest::newRow("ansi CR LF: reset before, colour again after")
        << QByteArray("a\r\nb") << int(CodeKind::Ansi) << none << false << false << -1.0
        << QByteArray("\x1b[38;2;0;0;0ma\x1b[39m\r\n\x1b[38;2;255;255;255mb\x1b[39m");
    // The break counts as the last of three steps, so b has the middle value 127 and white is
    // never shown. The colour is already off before the break, so no second reset follows.
    QTest::newRow("ansi text ending in a line break ends reset once")
        << QByteArray("ab\n") << int(CodeKind::Ansi) << none << false << false << -1.0
        << QByteArray("\x1b[38;2;0;0;0ma\x1b[38;2;127;127;127mb\x1b[39m\n");
    // The middle grey is 127. Of the palette, index 244 at 128 is nearest, closer than grey 243 at
    // 118 or the cube's 135. The ends are the cube's own corners, 16 and 231.
    QTest::newRow("ansi256 a grey between cube levels")
        << QByteArray("abc") << int(CodeKind::Ansi256) << none << false << false << -1.0
        << QByteArray("\x1b[38;5;16ma\x1b[38;5;244mb\x1b[38;5;231mc\x1b[39m");
    // Only a and b take steps, so b is already white; with the two spaces counted it would be a
    // grey. The literals are split because b would otherwise belong to the hex escape before it.
    QTest::newRow("skip-spaces: no-break and ideographic spaces raw too")
        << QByteArray("a\xC2\xA0"
                      "b\xE3\x80\x80")
        << int(CodeKind::BBCode) << none << true << false << -1.0
        << QByteArray("[color=#000000]a[/color]\xC2\xA0[color=#ffffff]"
                      "b[/color]\xE3\x80\x80");
    // Two coloured characters are the minimum after skipping, too. The result is empty as a whole:
    // the spaces and the a are not copied through.
    QTest::newRow("skip-spaces: one character left gives no code")
        << QByteArray(" a \n") << int(CodeKind::BBCode) << none << true << false << -1.0
        << QByteArray();
    // A distance of 1 is large enough to put black to white in one run. The template has no colour
    // field, so its brackets show where the run begins and ends, with the space inside.
    QTest::newRow("skip-spaces: a space inside a merged run stays in its tag")
        << QByteArray("ab cd") << int(CodeKind::Template) << QStringLiteral("<{text}>") << true
        << false << 1.0 << QByteArray("<ab cd>");
    // The break takes no step here, and yet the bytes around it look as they do for a break that
    // does: reset first, then the next colour.
    QTest::newRow("skip-spaces: ansi resets before a skipped line break")
        << QByteArray("a\nb") << int(CodeKind::Ansi) << none << true << false << -1.0
        << QByteArray("\x1b[38;2;0;0;0ma\x1b[39m\n\x1b[38;2;255;255;255mb\x1b[39m");
    QTest::newRow("template escapes when asked")
        << QByteArray("<a") << int(CodeKind::Template)
        << QStringLiteral("<b style=\"c:#{hex}\">{text}</b>") << false << true << -1.0
        << QByteArray("<b style=\"c:#000000\">&lt;</b><b style=\"c:#ffffff\">a</b>");
    QTest::newRow("template literal text in UTF-8")
        << QByteArray("ab") << int(CodeKind::Template) << QStringLiteral("«{text}»") << false
        << false << -1.0 << QByteArray("«a»«b»");
    // The apostrophe would end the attribute's quotes in some contexts and is written as the
    // numeric reference &#39;, the ampersand as &amp;.
    QTest::newRow("escape every special character in single quotes")
        << QByteArray("&'") << int(CodeKind::HtmlSingleQuoted) << none << false << true << -1.0
        << QByteArray("<span style='color:#000000'>&amp;</span><span "
                      "style='color:#ffffff'>&#39;</span>");
}

void TestMakeGradientCode::generalWriter() {
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(QString, templateText);
    QFETCH(bool, skipSpaces);
    QFETCH(bool, escape);
    QFETCH(double, merge);
    QFETCH(QByteArray, expected);
    CodeOptions options;
    options.kind = CodeKind(kind);
    options.templateText = templateText;
    options.skipSpaces = skipSpaces;
    options.escape = escape;
    // Below 0 the option stays unset, which is not the same as 0: a distance of 0 still asks for
    // merging, of equal colours.
    if (merge >= 0)
        options.merge = merge;
    const CodeResult result =
        MakeCode(text, Gradient::TwoColor(colors::clBlack, colors::clWhite), options);
    // The error is compared first, so a refused option fails with its message and not merely with
    // an empty code.
    QCOMPARE(result.error, QString());
    QCOMPARE(result.code, expected);
}

// The last column is a part of the message that must appear, so that the user is told which field,
// place or option was refused. The word before the place numbers is Russian for "place", as in the
// message.
void TestMakeGradientCode::rejectsOptions_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("named");
    QTest::newRow("no {text}") << int(CodeKind::Template) << "[{hex}]" << false << "{text}";
    QTest::newRow("empty template") << int(CodeKind::Template) << "" << false << "{text}";
    QTest::newRow("unknown field") << int(CodeKind::Template) << "{rgb}{text}" << false << "{rgb}";
    QTest::newRow("text takes no prefix")
        << int(CodeKind::Template) << "{text:x}" << false << "{text:x}";
    QTest::newRow("hex takes no prefix")
        << int(CodeKind::Template) << "{hex:x}{text}" << false << "{hex:x}";
    QTest::newRow("field names are exact")
        << int(CodeKind::Template) << "{Hex}{text}" << false << "{Hex}";
    // Places count from 1: {text} fills the first six, so the brace without an end is at 7.
    QTest::newRow("lone { at the end")
        << int(CodeKind::Template) << "{text}{" << false << "месте 7";
    // It is the outer brace at place 1 that is reported, since its field never closes before
    // another opens.
    QTest::newRow("{ inside a field") << int(CodeKind::Template) << "{te{xt}" << false << "месте 1";
    QTest::newRow("lone }") << int(CodeKind::Template) << "{text}}" << false << "\"}\"";
    // Escaping is meant for HTML. Asking for it with a kind that has no such escapes is an error
    // and not quietly ignored.
    QTest::newRow("escape with bbcode") << int(CodeKind::BBCode) << "" << true << "escaping";
    QTest::newRow("escape with ansi256") << int(CodeKind::Ansi256) << "" << true << "escaping";
    QTest::newRow("kind past the list") << 99 << "" << false << "99";
}

void TestMakeGradientCode::rejectsOptions() {
    QFETCH(int, kind);
    QFETCH(QString, templateText);
    QFETCH(bool, escape);
    QFETCH(QString, named);
    CodeOptions options;
    options.kind = CodeKind(kind);
    options.templateText = templateText;
    options.escape = escape;
    const CodeResult result =
        MakeCode("abc", Gradient::TwoColor(colors::clBlack, colors::clWhite), options);
    // The text is long enough for a gradient, so the status can come only from the options. The
    // code must be empty as well, so that a caller who overlooks the status does not use half a
    // result.
    QCOMPARE(result.status, CodeWriter::Status::BadOptions);
    QCOMPARE(result.code, QByteArray());
    QVERIFY2(result.error.contains(named), qPrintable(result.error));
}

void TestMakeGradientCode::ansi256Palette() {
    // The xterm palette as published: the cube at 0, 95, 135, 175, 215, 255
    // and the greys from 8 in steps of 10.
    const std::pair<int, uint> published[] = {
        {16, 0x000000},  {21, 0x0000ff},  {46, 0x00ff00},  {196, 0xff0000}, {231, 0xffffff},
        {17, 0x00005f},  {59, 0x5f5f5f},  {102, 0x878787}, {145, 0xafafaf}, {188, 0xd7d7d7},
        {208, 0xff8700}, {232, 0x080808}, {244, 0x808080}, {255, 0xeeeeee}};
    for (const auto& [index, rgb] : published) {
        const ColorValue c = Xterm256Color(index);
        // ColorValue keeps red in the lowest byte and the table has it in the highest, so the
        // channels are put together again before comparing. Index 208 is 16 + 36 * 5 + 6 * 2 + 0:
        // red 255, green 135, blue 0.
        QCOMPARE((uint(RedOf(c)) << 16) | (uint(GreenOf(c)) << 8) | uint(BlueOf(c)), rgb);
    }
    // Every palette colour is its own nearest; the system colours 0-15 never are.
    for (int i = 16; i < 256; ++i)
        QCOMPARE(NearestAnsi256(Xterm256Color(i)), i);
    // Terminals let the user change the colours 0 to 15, so their look can't be relied on. This
    // dark red is a usual value of one of them and must still be answered from the cube or the
    // greys.
    QVERIFY(NearestAnsi256(RgbColor(0x80, 0x00, 0x00)) >= 16);
    // 0x81 is 129: one step from grey 244 at 128, six from the cube's grey at 135.
    QCOMPARE(NearestAnsi256(RgbColor(0x81, 0x81, 0x81)), 244);
}

void TestMakeGradientCode::recolorDrawsEachRunInItsColour() {
    // Each channel inverted: every tag carries the inverse of the colour it
    // would have had, and --stats measures against the colour drawn.
    CodeOptions options;
    // Both runs measure, but only the second, inverted one has its numbers looked at.
    options.measure = true;
    const QByteArray text = "abc\xD0\x96 d";
    const Gradient gradient = Gradient::TwoColor(RgbColor(0, 0, 0), RgbColor(255, 128, 0));
    const CodeResult plain = MakeCode(text, gradient, options);
    options.recolor = [](ColorValue c) {
        return RgbColor(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c));
    };
    // The writer is driven by hand because the statistics are read from it after the last chunk.
    CodeWriter writer(text, gradient, options);
    QByteArray code;
    while (!writer.atEnd())
        code += writer.nextChunk();
    // Inverting every channel is the same as flipping all 24 bits, so FFFFFF xor 7f8000 gives
    // 807fff. The zeros on the left are put back, or a small number would be shorter than six
    // digits.
    QStringList inverted;
    for (const QString& hex : colorsOf(plain.code))
        inverted << QString::number(0xFFFFFF ^ hex.toUInt(nullptr, 16), 16).rightJustified(6, u'0');
    QCOMPARE(colorsOf(code), inverted);
    // The five letters and the space make six clusters, all coloured. The count guards against two
    // empty lists passing as equal.
    QCOMPARE(colorsOf(code).size(), 6);
    // The first letter should be black and is drawn white, a distance of about 1 in Oklab. An
    // error measured before recolouring would be close to 0.
    QVERIFY(writer.stats().maxError > 0.5);
}

void TestMakeGradientCode::whiteSpaceClusters() {
    // Unicode's White_Space property (PropList.txt), every code point of it.
    const char32_t whiteSpace[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                   0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                   0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                                   0x2029, 0x202F, 0x205F, 0x3000};
    for (char32_t c : whiteSpace)
        QVERIFY2(IsWhiteSpaceCluster(QString::fromUcs4(&c, 1).toUtf8()),
                 qPrintable(QString::number(c, 16)));
    // Look-alikes that are not: zero-width space, Mongolian vowel separator,
    // the byte order mark, a space with a combining accent.
    for (const char* text : {"\xE2\x80\x8B", "\xE1\xA0\x8E", "\xEF\xBB\xBF", " \xCC\x81", "a", ""})
        QVERIFY2(!IsWhiteSpaceCluster(text), text);
    // Two code points but one cluster; a check that looked for a single code point would miss it.
    QVERIFY(IsWhiteSpaceCluster("\r\n"));
}

void TestMakeGradientCode::mergedRunsStayWithinDistance() {
    QRandomGenerator random(11);
    for (int round = 0; round < 40; ++round) {
        const QByteArray text = randomText(random, random.bounded(2, 80));
        const Gradient gradient = RandomGradient(random);
        // A smaller distance means more and shorter runs, so the bound is tried where merging
        // hardly acts and where it joins much.
        for (double d : {0.01, 0.05, 0.2}) {
            CodeOptions options;
            options.kind = CodeKind::BBCode;
            options.merge = d;
            options.measure = true;
            CodeWriter writer(text, gradient, options);
            QByteArray code;
            while (!writer.atEnd())
                code += writer.nextChunk();
            const CodeStats stats = writer.stats();
            // The distance is a promise for every cluster, so the largest error must keep it. The
            // small allowance covers floating-point rounding only.
            QVERIFY2(stats.maxError <= d + 1e-9, qPrintable(QString::number(stats.maxError)));
            // A run closes exactly one tag. The random pool has brackets but no slash, so the text
            // itself can't add to the count.
            QCOMPARE(stats.runs, code.count("[/color]"));
            QVERIFY(stats.runs <= stats.clusters);
        }
    }
}

void TestMakeGradientCode::longMergedRunsAreThoseOfAStepByStepWalk_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("clusters");
    QTest::addColumn<double>("distance");
    QTest::newRow("black to white") << "#000, #fff" << 200'000 << 0.02;
    QTest::newRow("there and back") << "#102030, #f0e0d0 50%, #102030" << 150'000 << 0.005;
    // The way back takes the last 0.01% of 120'000 clusters, about 12 steps. A search that jumps
    // too far would miss so short a stretch.
    QTest::newRow("back in a few steps") << "#203040, #e0d0c0 99.99%, #203040" << 120'000 << 0.001;
    // Green and blue share 30%, so the colour changes there with no blend between. Blue to red is
    // smooth, and the last stop has the end of the text.
    QTest::newRow("hard edges") << "#f00, #0f0 30%, #00f 30%, #f00 60%, #f00 61%, #0f0" << 100'000
                                << 0.01;
    // One unit of red is spread over 36'000 clusters, so a great many steps fall within one group.
    // The distance 0 also checks that taking the group distance off does not go below zero.
    QTest::newRow("nearly one colour") << "#808080, #818080 40%, #808080" << 90'000 << 0.0;
    // The text covers only 0 to 100%, so neither end shows a stop's own colour.
    QTest::newRow("stops outside") << "#f0f -40%, #0ff 20%, #ff0 140%" << 80'000 << 0.02;
}

// Each step of an sRGB gradient has an exact colour of its own; the steps
// within 1e-5 of a group's first are fitted as one. The writer finds where a
// group ends by bisection; a walk over every step is the reference.
void TestMakeGradientCode::longMergedRunsAreThoseOfAStepByStepWalk() {
    QFETCH(QString, stops);
    QFETCH(int, clusters);
    QFETCH(double, distance);
    // This must be the group distance the writer uses; with another value the reference would form
    // other groups and the comparison would fail.
    constexpr double kGroupDistance = 1e-5;
    const std::optional<Gradient> gradient = ParseStops(stops);
    QVERIFY(gradient);
    const GradientSampler sampler(*gradient, clusters);
    std::vector<Oklab> targets;
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < clusters; ++i) {
        const Oklab exact = sampler.exactAt(i);
        // Each step is measured against the first of its group, not the one before. On a slow
        // gradient neighbours are always close, and comparing those would let a group drift
        // without end.
        if (targets.empty() || DeltaEOK(exact, targets.back()) > kGroupDistance) {
            targets.push_back(exact);
            starts.push_back(i);
        }
    }
    // One more start, at the end of the text, gives the last run an end to subtract from like all
    // the others.
    starts.push_back(clusters);
    QStringList expected;
    // A step may lie 1e-5 from the group's first, which stands for it, so that much is kept back:
    // 0.02 becomes 0.01999. Runs count groups, and the starts turn them into clusters: with starts
    // 0, 3, 7, 10, a run of two groups from group 1 has 10 - 3 = 7.
    for (const ColorRun& run : MergeRuns(targets, std::max(0.0, distance - kGroupDistance)))
        expected << QStringLiteral("%1 %2")
                        .arg(starts[std::size_t(run.first + run.count)] -
                             starts[std::size_t(run.first)])
                        .arg(FormatWebColor(run.color));
    CodeOptions options;
    options.kind = CodeKind::BBCode;
    options.merge = distance;
    const CodeResult result = MakeCode(QByteArray(clusters, 'a'), *gradient, options);
    // The text is nothing but the letter a, so the length of the second capture is the number of
    // clusters in the run.
    static const QRegularExpression run(QStringLiteral("\\[color=(#[0-9a-f]{6})\\](a+)"));
    QStringList got;
    for (const auto& m : run.globalMatch(QString::fromLatin1(result.code)))
        got << QStringLiteral("%1 %2").arg(m.capturedLength(2)).arg(m.captured(1));
    QCOMPARE(got, expected);
}

void TestMakeGradientCode::lengthLimitAlwaysHolds() {
    QRandomGenerator random(5);
    const CodeKind kinds[] = {CodeKind::HtmlDoubleQuoted, CodeKind::HtmlUnquoted,
                              CodeKind::BBCode,           CodeKind::Ansi,
                              CodeKind::Ansi256,          CodeKind::Template};
    for (int round = 0; round < 150; ++round) {
        const QByteArray text = randomText(random, random.bounded(2, 60));
        CodeOptions options;
        options.kind = kinds[random.bounded(int(std::size(kinds)))];
        // The section sign is two bytes but one code point, so a limit counted in bytes would give
        // other results here.
        options.templateText = QStringLiteral("§{r};{g};{b}:{text}§");
        options.skipSpaces = random.bounded(2) == 1;
        // Escaping is drawn only for an HTML kind, because with BB-code or ANSI the options would
        // be refused and the limit never tried.
        options.escape = options.kind == CodeKind::HtmlDoubleQuoted && random.bounded(2) == 1;
        // The limit runs from 0 to 40 code points for each one of the text. That reaches from no
        // room for even one tag to about a tag for each character, so both outcomes occur.
        options.maxLength = random.bounded(codePoints(text) * 40 + 1);
        const Gradient gradient = RandomGradient(random);
        const CodeResult result = MakeCode(text, gradient, options);
        if (result.status == CodeWriter::Status::TooLong) {
            // A refusal has to be justified: the shortest length reported must really exceed the
            // limit, and no partial code may be returned.
            QVERIFY(result.shortestLength > *options.maxLength);
            QVERIFY(result.code.isEmpty());
            // The shortest length named is the one-run code's, which then fits.
            options.maxLength = result.shortestLength;
            const CodeResult again = MakeCode(text, gradient, options);
            QCOMPARE(again.status, CodeWriter::Status::Ok);
            // Equal and not merely within the limit: the reported length is exact, so a user who
            // sets it gets code of just that size.
            QCOMPARE(codePoints(again.code), result.shortestLength);
            continue;
        }
        QCOMPARE(result.status, CodeWriter::Status::Ok);
        QVERIFY2(
            codePoints(result.code) <= *options.maxLength,
            qPrintable(
                QStringLiteral("%1 > %2").arg(codePoints(result.code)).arg(*options.maxLength)));
    }
}

// The options are taken by value, so turning on measuring does not change the caller's. The chunks
// are dropped; the loop only brings the writer to its end, after which the statistics are read.
CodeStats statsOf(const QByteArray& text, const Gradient& gradient, CodeOptions options) {
    options.measure = true;
    CodeWriter writer(text, gradient, options);
    while (!writer.atEnd())
        writer.nextChunk();
    return writer.stats();
}

void TestMakeGradientCode::lengthLimitUsesTheBudget() {
    // In HTML a tag costs the same whatever its colour, so a limit allows
    // exactly (N - text) / overhead runs: a remainder short of one more tag
    // buys nothing, one tag more of room never makes the colours worse.
    QRandomGenerator random(9);
    // The opening tag has 28 characters and </span> has 7.
    const qsizetype overhead = 35; // <span style="color:#rrggbb"></span>
    for (int round = 0; round < 40; ++round) {
        const QByteArray text =
            QByteArray("Gradient text, градиент. ").repeated(random.bounded(1, 8));
        const Gradient gradient = RandomGradient(random);
        const qsizetype allowed = random.bounded(1, 40);
        CodeOptions options;
        // For one repeat of the text, 25 code points, and three runs the limit is 25 + 3 * 35 =
        // 130.
        options.maxLength = codePoints(text) + allowed * overhead;
        const CodeStats exact = statsOf(text, gradient, options);
        // At most, not exactly, the allowed number: a gradient with few different colours may need
        // fewer runs, and a short text has fewer clusters than there is room for.
        QVERIFY(exact.runs <= allowed && exact.codePoints <= *options.maxLength);
        *options.maxLength += random.bounded(int(overhead));
        // Up to 34 code points were added, one short of another tag, so nothing about the result
        // may change.
        const CodeStats remainder = statsOf(text, gradient, options);
        QCOMPARE(remainder.maxError, exact.maxError);
        QCOMPARE(remainder.runs, exact.runs);
        *options.maxLength += overhead;
        // By now the limit has room for at least one tag more than at first. The error may stay
        // the same but not grow, apart from rounding.
        QVERIFY(statsOf(text, gradient, options).maxError <= exact.maxError + 1e-12);
        options.maxLength = codePoints(text) + allowed * overhead - 1;
        // One code point short of the full amount costs a whole run: 129 leaves 104 for tags in
        // the example above, and 104 / 35 is two.
        QVERIFY(statsOf(text, gradient, options).runs < allowed);
    }
}

void TestMakeGradientCode::decodingGivesTheTextBack() {
    struct Kind {
        CodeKind kind;
        TagKind tag;
        const char* templateText;
    };
    // The two templates imitate an HTML tag and a BB-code tag, so the decoder has to recognise
    // them by their form; the first also has its colour in upper-case digits.
    const Kind kinds[] = {
        {CodeKind::HtmlDoubleQuoted, TagKind::SpanTag, ""},
        {CodeKind::HtmlDoubleQuoted, TagKind::FontTag, ""},
        {CodeKind::HtmlSingleQuoted, TagKind::SpanTag, ""},
        {CodeKind::HtmlUnquoted, TagKind::FontTag, ""},
        {CodeKind::HtmlUnquoted, TagKind::SpanTag, ""},
        {CodeKind::BBCode, TagKind::FontTag, ""},
        {CodeKind::Ansi, TagKind::FontTag, ""},
        {CodeKind::Ansi256, TagKind::FontTag, ""},
        {CodeKind::Template, TagKind::FontTag, "<font color=\"#{HEX}\">{text}</font>"},
        {CodeKind::Template, TagKind::FontTag, "[color=#{hex}]{text}[/color]"},
    };
    QRandomGenerator random(3);
    for (int round = 0; round < 400; ++round) {
        // Ten entries share 400 rounds in turn, so each gets 40, whatever the random numbers are.
        const Kind& k = kinds[round % int(std::size(kinds))];
        // The comparison relies on the three HTML kinds standing first in the enum. For an empty
        // template the first character is the terminating zero, so the second test is simply
        // false.
        const bool html = k.kind <= CodeKind::HtmlUnquoted || k.templateText[0] == '<';
        CodeOptions options;
        options.kind = k.kind;
        options.tag = k.tag;
        options.templateText = QString::fromUtf8(k.templateText);
        options.skipSpaces = random.bounded(2) == 1;
        // Markup characters in HTML come back only when they were escaped.
        options.escape = html;
        // Distances run from 0 to 0.29. Merged runs carry several clusters in one tag, which the
        // decoder must return complete.
        if (random.bounded(3) == 0)
            options.merge = random.bounded(30) / 100.0;
        // A limit of 200 to 1999 code points is often too small for a tag per cluster, so the code
        // read back also includes runs joined to save room.
        if (random.bounded(3) == 0)
            options.maxLength = random.bounded(200, 2000);
        const QByteArray text = randomText(random, random.bounded(2, 50));
        const CodeResult result = MakeCode(text, RandomGradient(random), options);
        // Both are proper outcomes: the limit may be too small for one run, and a text with fewer
        // than two clusters to colour gives no code.
        if (result.status == CodeWriter::Status::TooLong || result.code.isEmpty())
            continue; // nothing to read back
        QString error;
        const std::optional<DecodeResult> decoded = DecodeGradientCode(result.code, &error);
        // The code goes into the message beside the decoder's error, since a random text can't be
        // told from the round alone.
        QVERIFY2(decoded, qPrintable(error + QLatin1Char(' ') + QString::fromUtf8(result.code)));
        QCOMPARE(decoded->text, text);
    }
}

QTEST_GUILESS_MAIN(TestMakeGradientCode)
#include "tst_makegradientcode.moc"
