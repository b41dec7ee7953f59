/*
 * Feeds UTF-8 text, two colours and the code and tag kinds to the gradient generator and compares
 * the bytes that come back. Most tests call MakeGradientCode for the whole result; those about
 * colours or characters ask for double-quoted span code, which the two helpers then take apart.
 * The last two tests use GradientCodeWriter instead: they call write with a buffer of their own
 * until atEnd, and take the returned pointer as the end of the new bytes. Colour numbers hold red
 * in the low byte, so 0x0000FF is expected as #ff0000.
 */
#include "generator/MakeGradientCode.h"

#include <QRegularExpression>
#include <QTest>

using namespace huestrand;

namespace {

// The colours of the pieces, in order, as "rrggbb".
QStringList colorsOf(const QByteArray& code) {
    // Lowercase digits are part of the contract: a colour written in uppercase would not match,
    // and the list would come out short.
    static const QRegularExpression hex(QStringLiteral("#([0-9a-f]{6})"));
    QStringList colors;
    for (const auto& m : hex.globalMatch(QString::fromUtf8(code)))
        colors << m.captured(1);
    return colors;
}

// The characters of the pieces, in order, for span pieces in double quotes.
QList<QByteArray> charactersOf(const QByteArray& code) {
    // The two markers fit double-quoted span code, whose opening tag ends in a quote and an angle
    // bracket. Single-quoted, unquoted or BB-code would give an empty list.
    QList<QByteArray> chars;
    const QByteArray open = "\">";
    const QByteArray close = "</span>";
    qsizetype at = 0;
    while ((at = code.indexOf(open, at)) >= 0) {
        const qsizetype end = code.indexOf(close, at);
        // In the code for a black "a", the opening marker is found at 26 and the closing tag at
        // 29, so one byte is copied from 28.
        chars << code.mid(at + open.size(), end - at - open.size());
        at = end;
    }
    return chars;
}

} // namespace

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
};

void TestMakeGradientCode::wholeCode_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("from");
    QTest::addColumn<uint>("to");
    // The kinds travel as plain integers so that rows can hold values outside the enums, such as 4
    // and -1.
    QTest::addColumn<int>("codeKind");
    QTest::addColumn<int>("tagKind");
    QTest::addColumn<QByteArray>("expected");

    // The middle of three pieces is 255 * 1 / 2 = 127.5, cut to 127, which is 7f.
    QTest::newRow("abc black to white, single quotes, font")
        << QByteArray("abc") << uint(colors::clBlack) << uint(colors::clWhite) << 1 << 0
        << QByteArray("<font color='#000000'>a</font><font color='#7f7f7f'>b</font>"
                      "<font color='#ffffff'>c</font>");
    // A falling channel cuts the size of the change, not the result: 255 - 127 = 128, which is 80.
    // Plain flooring of 127.5 would give 7f here.
    QTest::newRow("abc white to black rounds toward the begin colour")
        << QByteArray("abc") << uint(colors::clWhite) << uint(colors::clBlack) << 0 << 1
        << QByteArray("<span style=\"color:#ffffff\">a</span><span style=\"color:#808080\">b</span>"
                      "<span style=\"color:#000000\">c</span>");
    QTest::newRow("Hi red to blue, BB-code")
        << QByteArray("Hi") << 0x0000FFu << 0xFF0000u << 3 << 0
        << QByteArray("[color=#ff0000]H[/color][color=#0000ff]i[/color]");
    // Three steps of 85: red goes 255, 170, 85, 0 while blue climbs by the same amounts, hence
    // aa0055 and 5500aa.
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
    // wholeCode turns a non-zero number into SpanTag before the call, so 7 gives the same code as
    // 1.
    QTest::newRow("any non-zero tag kind is span")
        << QByteArray("ab") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 7
        << QByteArray(
               "<span style=\"color:#000000\">a</span><span style=\"color:#ffffff\">b</span>");
    // Dropping the top byte leaves 0x0000FF and 0xFF0000, plain red and plain blue.
    QTest::newRow("bits above 23 are ignored")
        << QByteArray("ab") << 0xFF0000FFu << 0x80FF0000u << 3 << 0
        << QByteArray("[color=#ff0000]a[/color][color=#0000ff]b[/color]");
    // The generator does not escape its input, so text meant to show literally has to be escaped
    // by the caller. Equal end colours keep the row about the characters.
    QTest::newRow("markup characters go in raw")
        << QByteArray("<&\"]") << uint(colors::clBlack) << uint(colors::clBlack) << 3 << 0
        << QByteArray("[color=#000000]<[/color][color=#000000]&[/color]"
                      "[color=#000000]\"[/color][color=#000000]][/color]");
    QTest::newRow("space and tab are characters")
        << QByteArray(" \t") << uint(colors::clBlack) << uint(colors::clWhite) << 3 << 0
        << QByteArray("[color=#000000] [/color][color=#ffffff]\t[/color]");
    QTest::newRow("empty text") << QByteArray() << uint(colors::clBlack) << uint(colors::clWhite)
                                << 0 << 1 << QByteArray();
    // One character leaves n - 1 = 0 steps between the ends, and the expected answer is empty
    // output, not the bare character.
    QTest::newRow("one character") << QByteArray("x") << uint(colors::clBlack)
                                   << uint(colors::clWhite) << 0 << 1 << QByteArray();
    // Two bytes but one character: a count of bytes would wrongly find enough text for a gradient.
    QTest::newRow("one Cyrillic letter is one character")
        << QByteArray("Я") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 1
        << QByteArray();
    // Here even a count of code points gives two, so the length has to be measured in whole
    // user-visible characters.
    QTest::newRow("one letter with a combining accent is one character")
        << QByteArray("e\xCC\x81") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 1
        << QByteArray();
    QTest::newRow("CR LF alone is one character")
        << QByteArray("\r\n") << uint(colors::clBlack) << uint(colors::clWhite) << 0 << 1
        << QByteArray();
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

    // Six letters in twelve bytes give five steps of 255 / 5 = 51, or 33 in hex. Dividing by bytes
    // would make the steps smaller.
    QTest::newRow("Привет steps by a fifth")
        << QByteArray("Привет") << uint(colors::clBlack) << uint(colors::clWhite)
        << QStringList{"000000", "333333", "666666", "999999", "cccccc", "ffffff"};
    QTest::newRow("two characters get exactly the ends")
        << QByteArray("ab") << 0x123456u << 0xABCDEFu << QStringList{"563412", "efcdab"};
    QTest::newRow("equal colours everywhere")
        << QByteArray("abcd") << 0x336699u << 0x336699u
        << QStringList{"996633", "996633", "996633", "996633"};
    // Red climbs from 0 to 127 while green drops from 255 to 128: both lose the half step, each
    // toward its own begin value.
    QTest::newRow("channels rise and fall independently")
        << QByteArray("abc") << 0x00FF00u << 0x0000FFu << QStringList{"00ff00", "7f8000", "ff0000"};
    // Red starts at 100 and loses 100 * i / 6 cut to a whole number: 16, 33, 50, 66, 83, which
    // leaves 84, 67, 50, 34, 17.
    QTest::newRow("falling channel rounds toward the begin colour")
        << QByteArray("abcdefg") << 0x000064u << 0x000000u
        << QStringList{"640000", "540000", "430000", "320000", "220000", "110000", "000000"};
}

void TestMakeGradientCode::colours() {
    QFETCH(QByteArray, text);
    QFETCH(uint, from);
    QFETCH(uint, to);
    QFETCH(QStringList, expected);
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
    QTest::newRow("LF CR are two pieces")
        << QByteArray("a\n\rb") << QList<QByteArray>{"a", "\n", "\r", "b"};
    QTest::newRow("combining accent stays with its letter")
        << QByteArray("ne\xCC\x81") << QList<QByteArray>{"n", "e\xCC\x81"};
    // The flag is two regional indicator code points that show as one character. The literal is
    // split before "b" because a hex escape would take that letter as another digit.
    QTest::newRow("flag stays whole")
        << QByteArray("a\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA"
                      "b")
        << QList<QByteArray>{"a", "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA", "b"};
    // Three emoji held together by zero-width joiners make one piece of 18 bytes.
    QTest::newRow("family emoji stays whole")
        << QByteArray("x\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")
        << QList<QByteArray>{"x", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F"
                                  "\x91\xA7"};
    QTest::newRow("accented Cyrillic next to plain letters")
        << QByteArray("до\xCC\x81м") << QList<QByteArray>{"д", "о\xCC\x81", "м"};
    // A decoder may swallow a leading byte order mark. Its three bytes have to survive, and they
    // count as a character of their own.
    QTest::newRow("byte order mark at the start stays whole")
        << QByteArray("\xEF\xBB\xBF"
                      "ab")
        << QList<QByteArray>{"\xEF\xBB\xBF", "a", "b"};
    QTest::newRow("byte order mark after a line break stays whole")
        << QByteArray("x\n\xEF\xBB\xBFy") << QList<QByteArray>{"x", "\n", "\xEF\xBB\xBF", "y"};
    // FF cannot occur in UTF-8, and D0 starts a two-byte sequence that "z" does not complete. Both
    // must come out as the original byte, not as a replacement character.
    QTest::newRow("an invalid byte stays, on its own")
        << QByteArray("a\xFF\xD0z") << QList<QByteArray>{"a", "\xFF", "\xD0", "z"};
}

void TestMakeGradientCode::characters() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, expected);
    const QByteArray code = MakeGradientCode(text, colors::clBlack, colors::clWhite,
                                             CodeKind::HtmlDoubleQuoted, TagKind::SpanTag);
    QCOMPARE(charactersOf(code), expected);
    // Checks that the pieces and the colours are equal in number, so no character lacks a colour.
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
    const QByteArray text(n, 'a');
    GradientCodeWriter writer(text, colors::clBlack, colors::clWhite, CodeKind::BBCode,
                              TagKind::FontTag);
    // The opening tag takes 15 bytes, the letter 1 and the closing tag 8.
    const qsizetype piece = 24;
    QCOMPARE(writer.totalSize(), n * piece);

    // The full output is about 216 MB, so it passes through one reused 1 MiB buffer. That size is
    // not a multiple of 24, so the byte count has to come from the returned pointer.
    std::vector<char> buffer(1 << 20);
    qsizetype written = 0;
    QByteArray at8_5M, last;
    while (!writer.atEnd()) {
        char* end = writer.write(buffer.data(), buffer.data() + buffer.size());
        const qsizetype size = end - buffer.data();
        const qsizetype target = 8'500'000 * piece;
        // Copying 24 bytes from the target relies on write stopping at a piece boundary; a piece
        // split over two buffers would be read past its end.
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
    QTest::newRow("plain") << QByteArray("Привет, world!\r\nВторая строка\n").repeated(40);
    // One round mixes pieces of one byte, of two, and of eight for the emoji with its skin tone,
    // so the room needed changes from step to step.
    QTest::newRow("with emoji and accents")
        << QByteArray("Прив\xCC\x81ет \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD a\xCC\x81\r\n").repeated(40);
}

void TestMakeGradientCode::writerInSmallBuffersMatchesWholeCode() {
    QFETCH(QByteArray, text);
    const QByteArray whole = MakeGradientCode(text, ColorValue(0x102030), ColorValue(0xF0E0D0),
                                              CodeKind::HtmlSingleQuoted, TagKind::SpanTag);
    // Without this check, two empty results would agree and the comparison below would prove
    // nothing.
    QVERIFY(!whole.isEmpty());

    GradientCodeWriter writer(text, ColorValue(0x102030), ColorValue(0xF0E0D0),
                              CodeKind::HtmlSingleQuoted, TagKind::SpanTag);
    QCOMPARE(writer.totalSize(), whole.size());
    QByteArray pieces;
    std::vector<char> buffer;
    while (!writer.atEnd()) {
        // Just enough room for the next piece each time.
        buffer.assign(std::size_t(writer.nextPieceSize()), '\0');
        char* end = writer.write(buffer.data(), buffer.data() + buffer.size());
        // A write that adds nothing would leave the loop running for ever, so lack of progress
        // fails the test at once.
        QVERIFY(end > buffer.data());
        pieces.append(buffer.data(), end - buffer.data());
    }
    QCOMPARE(pieces, whole);
}

QTEST_GUILESS_MAIN(TestMakeGradientCode)
#include "tst_makegradientcode.moc"
