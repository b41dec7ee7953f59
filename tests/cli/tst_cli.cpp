// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Cli.h"
#include "cli/CliOptions.h"
#include "CliRun.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"
#include "settings/PanelSettings.h"
#include "store/RegistryStore.h"
#include "unicode/Utf8.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <csignal>

using huestrand::RunCli;

namespace {

// Expects six hex digits without the "#". The character is pasted in unchanged, so a row that
// tests escaping has to pass the entity itself, such as &lt;.
QByteArray span(const char* rgb, const QByteArray& ch) {
    return "<span style=\"color:#" + QByteArray(rgb) + "\">" + ch + "</span>";
}

// The BB-code twin of span, with the same rule for its arguments: bb("ff0000", "H") gives
// [color=#ff0000]H[/color].
QByteArray bb(const char* rgb, const QByteArray& ch) {
    return "[color=#" + QByteArray(rgb) + "]" + ch + "[/color]";
}

// Code points of UTF-8 text, as a forum counts a post.
qsizetype codePoints(const QByteArray& utf8) {
    // Going through UCS-4 joins surrogate pairs, so an emoji of four bytes or two UTF-16 units
    // counts as one, and so does a two-byte Cyrillic letter.
    return QString::fromUtf8(utf8).toUcs4().size();
}

// Fails every read: stands in for a standard input that breaks.
class BrokenInput : public QIODevice {
public:
    // The device has to be open from the start, because QIODevice refuses to read from a closed
    // one before it ever reaches readData.
    BrokenInput() { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char*, qint64) override {
        // The text has to be set before the failure is returned, since the message expected by
        // reportsFailedInput ends with this very string.
        setErrorString(QStringLiteral("Input/output error"));
        return -1;
    }
    // Required because the base class declares it pure virtual; the device is opened for reading,
    // so it plays no part in the test.
    qint64 writeData(const char*, qint64) override { return -1; }
};

// Accepts nothing: stands in for a full disk or a closed pipe.
class FailingDevice : public QIODevice {
public:
    // Opened for writing at once, so that a write reaches writeData and fails there with the
    // prepared error rather than with a complaint about a closed device.
    FailingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

} // namespace

// Tests run the command line in two ways. Most call it in-process on buffers, which is quick and
// gives the bytes directly; those that depend on the environment, locale, files or closed
// descriptors start the built program at HUESTRAND_CLI_PATH. In several of the latter, an
// in-process run supplies the expected bytes, so a break in generation itself shows up first in
// the rows with literal output.
class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void generates_data();
    void generates();
    void rejects_data();
    void rejects();
    void helpAndVersion_data();
    void helpAndVersion();
    void reportsFailedOutput();
    void parsesWebColors_data();
    void parsesWebColors();
    void realProgram_data();
    void realProgram();
    void lengthLimit_data();
    void lengthLimit();
    void terminalLinesGetTheirOwnColour();
    void stats();
    void helpShowsEachNewOption();
    void reportsFailedInput();
    void asATerminalTool_data();
    void asATerminalTool();
    void ownPresetsFromTheStore();
    void damagedOwnPresetSaysWhy_data();
    void damagedOwnPresetSaysWhy();
    void oneCtrlDEndsTheKeyboard();
    void speaksTheLocalesLanguage_data();
    void speaksTheLocalesLanguage();
    void closedStreams_data();
    void closedStreams();
    void readerGoingAwayIsAFailedWrite();
    void longTextFromEveryKindOfInput_data();
    void longTextFromEveryKindOfInput();
    void decodes_data();
    void decodes();
    void decodeRejectsPlainText();
    void decodeReadsLongCodeAsAStream();
    void manPageCoversEveryOption();
    void fastUtf8CheckAgreesWithOurs();
};

void TestCli::generates_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // With two characters the first takes the begin colour and the last the end colour, with
    // nothing in between to round.
    QTest::newRow("defaults: html-dq span, black to white")
        << QStringList{"ab"} << QByteArray() << span("000000", "a") + span("ffffff", "b");
    // Five characters in pairs make three steps: ab, cd and a lone e. The middle step lies
    // half-way, where red falls from 255 to 128 (80) and blue rises from 0 to 127 (7f).
    QTest::newRow("a colour every two characters")
        << QStringList{"--code",
                       "bbcode",
                       "--from",
                       "#ff0000",
                       "--to",
                       "#0000ff",
                       "--chars-per-colour",
                       "2",
                       "abcde"}
        << QByteArray()
        << QByteArray("[color=#ff0000]ab[/color][color=#80007f]cd[/color][color=#0000ff]e[/color]");
    QTest::newRow("red to blue bbcode, Hi")
        << QStringList{"--code", "bbcode", "--from", "#ff0000", "--to", "#0000ff", "Hi"}
        << QByteArray() << QByteArray("[color=#ff0000]H[/color][color=#0000ff]i[/color]");
    // Four letters lie at 0, 1/3, 2/3 and 1, so red goes 255, 170, 85, 0, written ff, aa, 55, 00.
    // The row also mixes a three-digit colour with six digits that have no "#".
    QTest::newRow("html-unquoted font, short colours, upper case")
        << QStringList{"--code=html-unquoted", "--tag=font", "--from=#F00", "--to=0000FF", "abcd"}
        << QByteArray()
        << QByteArray("<font color=#ff0000>a</font><font color=#aa0055>b</font>"
                      "<font color=#5500aa>c</font><font color=#0000ff>d</font>");
    // The exact middle between 0 and 255 is 127.5. A rising channel drops the half, giving 127 or
    // 7f.
    QTest::newRow("html-sq font, middle rounds down")
        << QStringList{"--code", "html-sq", "--tag", "font", "abc"} << QByteArray()
        << QByteArray("<font color='#000000'>a</font><font color='#7f7f7f'>b</font>"
                      "<font color='#ffffff'>c</font>");
    // A falling channel drops the half of its distance too: 255 minus 127 is 128 or 80, so the
    // middle differs from that of the same gradient run the other way.
    QTest::newRow("falling channel rounds toward the begin colour")
        << QStringList{"--code", "bbcode", "--from", "#fff", "--to", "000000", "abc"}
        << QByteArray() << bb("ffffff", "a") + bb("808080", "b") + bb("000000", "c");
    QTest::newRow("arguments joined by single spaces")
        << QStringList{"--code", "bbcode", "a", "b"} << QByteArray()
        << bb("000000", "a") + bb("7f7f7f", " ") + bb("ffffff", "b");
    // The joined text is a, space, U+FEFF and b, four characters in steps of 85 (55). The mark
    // takes a step and a colour like any other character.
    QTest::newRow("byte order mark in an argument is kept")
        << QStringList{"--code", "bbcode", "a", QChar(0xFEFF) + QStringLiteral("b")} << QByteArray()
        << bb("000000", "a") + bb("555555", " ") + bb("aaaaaa", "\xEF\xBB\xBF") + bb("ffffff", "b");
    QTest::newRow("text after -- may start with a dash")
        << QStringList{"--", "-x"} << QByteArray() << span("000000", "-") + span("ffffff", "x");
    // Text given as an argument settles the source, so the "zzz" waiting on standard input leaves
    // no trace in the output.
    QTest::newRow("arguments win over standard input")
        << QStringList{"ab"} << QByteArray("zzz") << span("000000", "a") + span("ffffff", "b");
    QTest::newRow("one character gives nothing")
        << QStringList{"x"} << QByteArray() << QByteArray();
    // An argument that is present but empty still counts as the text, so the program must not fall
    // back to the "ab" on standard input.
    QTest::newRow("empty argument gives nothing")
        << QStringList{""} << QByteArray("ab") << QByteArray();
    // The second break is taken as the line end, which -n then drops, while the first stays a
    // character of the text and gets the end colour.
    QTest::newRow("stdin: only the last line break is the line end")
        << QStringList{"--code", "bbcode"} << QByteArray("a\n\n")
        << bb("000000", "a") + bb("ffffff", "\n");
    // Counted as two characters, the pair would make four steps and put thirds in the output; as
    // one, it takes the middle colour 7f7f7f.
    QTest::newRow("stdin CR LF is one character")
        << QStringList{"--code", "bbcode"} << QByteArray("a\r\nb")
        << bb("000000", "a") + bb("7f7f7f", "\r\n") + bb("ffffff", "b");
    // The window's jokes are the window's: a script asked for code gets code.
    for (const char* text : {"блин", "иди ты нафиг", "да пошёл ты"}) {
        // The expected code comes from the generator directly. The tag given there does not
        // matter, since BB-code has none.
        QTest::addRow("the window's trigger text %s gives the markup", text)
            << QStringList{"--code", "bbcode", QString::fromUtf8(text)} << QByteArray()
            << huestrand::MakeGradientCode(text, huestrand::colors::clBlack,
                                           huestrand::colors::clWhite, huestrand::CodeKind::BBCode,
                                           huestrand::TagKind::FontTag);
    }
    {
        // Many output chunks, and one piece far larger than a chunk.
        const QByteArray text =
            "x" + QString(70000, QChar(0x0301)).toUtf8() + "yz" + QByteArray(5000, 'w');
        // The 70000 combining accents attach to the "x", so the first character alone is 140001
        // bytes long. The 5002 characters after it then test many small pieces in a row.
        QTest::newRow("long output in chunks")
            << QStringList{"--code", "bbcode"} << text
            << huestrand::MakeGradientCode(text, huestrand::colors::clBlack,
                                           huestrand::colors::clWhite, huestrand::CodeKind::BBCode,
                                           huestrand::TagKind::FontTag);
    }
    QTest::newRow("ansi: a reset before the line break, the colour again after it")
        << QStringList{"--code", "ansi", "a\nb"} << QByteArray()
        << QByteArray("\x1b[38;2;0;0;0ma\x1b[39m\n\x1b[38;2;255;255;255mb\x1b[39m");
    // The 256-colour cube starts at 16 and is numbered 16 + 36r + 6g + b with levels 0 to 5, so
    // black is 16 and white is 16 + 180 + 30 + 5 = 231. One reset closes the whole line, as each
    // new colour replaces the last.
    QTest::newRow("ansi256: black and white are cube corners")
        << QStringList{"--code", "ansi256", "ab"} << QByteArray()
        << QByteArray("\x1b[38;5;16ma\x1b[38;5;231mb\x1b[39m");
    // Of the three opening braces the first two make one literal brace and the third opens {hex};
    // the closing three work the other way round. The decimal fields of #0a0b0c are 10, 11 and 12.
    QTest::newRow("template with every field and braces")
        << QStringList{"--template", "{{{hex}|{HEX}|{r},{g},{b}}}{text}",
                       "--from",     "#0a0b0c",
                       "--to",       "#FFEEDD",
                       "ab"}
        << QByteArray() << QByteArray("{0a0b0c|0A0B0C|10,11,12}a{ffeedd|FFEEDD|255,238,221}b");
    // Stops without positions spread evenly, here at 0, 1/2 and 1, so each of the three letters
    // lands exactly on a stop.
    QTest::newRow("three stops, the middle one exact")
        << QStringList{"--code", "bbcode", "--stops", "#f00, #0f0, #00f", "abc"} << QByteArray()
        << bb("ff0000", "a") + bb("00ff00", "b") + bb("0000ff", "c");
    // The same colours and text as the falling-channel row above, given as a list, have to produce
    // the same bytes.
    QTest::newRow("--from and --to are the two-stop list")
        << QStringList{"--code", "bbcode", "--stops", "#fff, #000", "abc"} << QByteArray()
        << bb("ffffff", "a") + bb("808080", "b") + bb("000000", "c");
    // Half-way in lightness is darker than half-way in sRGB values: the middle is 63 here, where
    // the default space gives 7f.
    QTest::newRow("oklab midpoint of black and white")
        << QStringList{"--code", "bbcode", "--space", "oklab", "abc"} << QByteArray()
        << bb("000000", "a") + bb("636363", "b") + bb("ffffff", "c");
    // Blanks are neither coloured nor counted, so a, b and c are the three steps and b sits in the
    // exact middle.
    QTest::newRow("skip-spaces: spaces raw, no step")
        << QStringList{"--code", "bbcode", "--skip-spaces", "a b\tc"} << QByteArray()
        << bb("000000", "a") + " " + bb("7f7f7f", "b") + "\t" + bb("ffffff", "c");
    // Both ends are black, so each piece differs from the next in its entity alone and a wrong
    // escape is easy to spot.
    QTest::newRow("escape in HTML")
        << QStringList{"--escape", "--from", "#000", "--to", "#000", "<&\"'>"} << QByteArray()
        << span("000000", "&lt;") + span("000000", "&amp;") + span("000000", "&quot;") +
               span("000000", "&#39;") + span("000000", "&gt;");
    // Equal end colours make every distance zero, so any tolerance joins the whole text into one
    // run.
    QTest::newRow("merge: one colour, one tag")
        << QStringList{"--code",  "bbcode", "--merge", "0.02", "--from",
                       "#123456", "--to",   "#123456", "abcd"}
        << QByteArray() << bb("123456", "abcd");
    QTest::newRow("CSS colours: a name in any case, oklch()")
        << QStringList{"--code", "bbcode", "--from", "NAVY", "--to", "oklch(62.8% 0.2577 29.23)",
                       "ab"}
        << QByteArray() << bb("000080", "a") + bb("ff0000", "b");
    // A split at every comma would tear rgb(0, 0, 255) apart, so commas inside brackets must not
    // end a stop. The middle stop is named at 50%, and hsl at 25% lightness gives 008000.
    QTest::newRow("CSS colours in stops: commas inside functions")
        << QStringList{"--code", "bbcode", "--stops",
                       "rgb(0, 0, 255), hsl(120 100% 25%) 50%, lab(100 0 0)", "abc"}
        << QByteArray() << bb("0000ff", "a") + bb("008000", "b") + bb("ffffff", "c");
    // Six letters make five steps of 51, or 33 in hex. Each letter takes two bytes, so a split by
    // bytes would show at once.
    QTest::newRow("Cyrillic letters stay whole")
        << QStringList{"Привет"} << QByteArray()
        << span("000000", "П") + span("333333", "р") + span("666666", "и") + span("999999", "в") +
               span("cccccc", "е") + span("ffffff", "т");
}

// The code itself: -n leaves the line end out, so these are the bytes of the
// code alone.
void TestCli::generates() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // The switch goes in front because one row begins with "--", after which "-n" would be read as
    // text.
    const Run run = runCli(QStringList{"-n"} + args, input);
    // The error output is compared first, so a run that fails shows its own message instead of a
    // bare status number.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, int(huestrand::CliSuccess));
    QCOMPARE(run.out, expected);
}

void TestCli::rejects_data() {
    // Raw bytes, not strings: the row whose argument is not UTF-8 could not pass through a QString
    // without being altered.
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<QByteArray>("input");
    // A part of the message that has to appear, so a row does not pass because the input was
    // refused for some other reason.
    QTest::addColumn<QByteArray>("named");

    using Args = QList<QByteArray>;
    QTest::newRow("unknown code") << Args{"--code", "html", "ab"} << QByteArray()
                                  << QByteArray("\"html\"");
    // Zero characters a step could never move along the text, so the smallest useful value is one.
    QTest::newRow("no characters per colour")
        << Args{"--chars-per-colour", "0", "ab"} << QByteArray() << QByteArray("\"0\"");
    QTest::newRow("characters per colour not a number")
        << Args{"--chars-per-colour", "two", "ab"} << QByteArray() << QByteArray("\"two\"");
    QTest::newRow("unknown tag") << Args{"--tag", "div", "ab"} << QByteArray()
                                 << QByteArray("\"div\"");
    QTest::newRow("code names are exact") << Args{"--code", "CodeKind::BBCode", "ab"}
                                          << QByteArray() << QByteArray("\"CodeKind::BBCode\"");
    QTest::newRow("colour too short")
        << Args{"--from", "#12345", "ab"} << QByteArray() << QByteArray("\"#12345\" for --from");
    QTest::newRow("colour not hex")
        << Args{"--to", "12345g", "ab"} << QByteArray() << QByteArray("\"12345g\" for --to");
    QTest::newRow("colour too long")
        << Args{"--to", "#1234567", "ab"} << QByteArray() << QByteArray("\"#1234567\"");
    // Three digits are accepted with "#" alone, whereas six digits are accepted bare, as the rows
    // of generates show.
    QTest::newRow("short colour needs #")
        << Args{"--from", "fff", "ab"} << QByteArray() << QByteArray("\"fff\" for --from");
    QTest::newRow("colour with prefix")
        << Args{"--from", "0x123456", "ab"} << QByteArray() << QByteArray("\"0x123456\"");
    QTest::newRow("empty colour") << Args{"--from=", "ab"} << QByteArray() << QByteArray("\"\"");
    QTest::newRow("colour not opaque") << Args{"--to", "rgb(0 0 0 / 50%)", "ab"} << QByteArray()
                                       << QByteArray("opaque CSS colour");
    // The value holds a line break, yet the test demands exactly one line on the error output, so
    // the break must not be copied into the message as it is.
    QTest::newRow("colour with a line break")
        << Args{"--from", "#fff\n", "ab"} << QByteArray() << QByteArray("--from");
    QTest::newRow("unknown option")
        << Args{"--colour", "red", "ab"} << QByteArray() << QByteArray("colour");
    QTest::newRow("missing value") << Args{"--code"} << QByteArray() << QByteArray("--code");
    // The literal is split because a hex escape in C++ takes as many hex digits as follow, and
    // "cd" would be swallowed by it. The bad byte comes after a and b, hence offset 2.
    QTest::newRow("stdin stray byte") << Args{}
                                      << QByteArray("ab\xff"
                                                    "cd")
                                      << QByteArray("UTF-8 (byte 0xff at offset 2)");
    QTest::newRow("stdin overlong slash")
        << Args{} << QByteArray("\xc0\xaf") << QByteArray("UTF-8");
    // These three bytes would spell a surrogate, which UTF-8 forbids. The offset names the start
    // of the sequence, right after the "a".
    QTest::newRow("stdin surrogate")
        << Args{} << QByteArray("a\xed\xa0\x80") << QByteArray("offset 1");
    QTest::newRow("stdin past U+10FFFF")
        << Args{} << QByteArray("\xf4\x90\x80\x80") << QByteArray("UTF-8");
    // The last byte opens a two-byte letter that never comes, so the end of the input has to be
    // checked as well as the bytes within it.
    QTest::newRow("stdin cut sequence at the end")
        << Args{} << QByteArray("ab\xd0") << QByteArray("offset 2");
    // The name is refused as a space to blend in, although lab() is accepted as a way to write a
    // colour.
    QTest::newRow("unknown space")
        << Args{"--space", "lab", "ab"} << QByteArray() << QByteArray("\"lab\"");
    QTest::newRow("unknown hue direction") << Args{"--space", "oklch", "--hue", "left", "ab"}
                                           << QByteArray() << QByteArray("\"left\"");
    // A direction round the colour circle means something only in a space with a hue. This one
    // names a space without it, and the next row reaches the same refusal through the default
    // space.
    QTest::newRow("hue direction without a hue")
        << Args{"--space", "oklab", "--hue", "longer", "ab"} << QByteArray() << QByteArray("--hue");
    QTest::newRow("hue direction with the default space")
        << Args{"--hue", "shorter", "ab"} << QByteArray() << QByteArray("\"srgb\"");
    // One above the limit, so together with the message it pins the largest accepted count at
    // 1000.
    QTest::newRow("more than a thousand stops")
        << Args{"--stops", QList<QByteArray>(1001, "#f00").join(", "), "ab"} << QByteArray()
        << QByteArray("at most 1000 stops");
    QTest::newRow("one stop") << Args{"--stops", "#f00", "ab"} << QByteArray()
                              << QByteArray("--stops");
    QTest::newRow("bad stop colour")
        << Args{"--stops", "#f00, #ggg", "ab"} << QByteArray() << QByteArray("#ggg");
    QTest::newRow("--stops with --from") << Args{"--stops", "#f00, #00f", "--from", "#fff", "ab"}
                                         << QByteArray() << QByteArray("--from");
    QTest::newRow("--stops with --to") << Args{"--stops", "#f00, #00f", "--to", "#fff", "ab"}
                                       << QByteArray() << QByteArray("--to");
    // A decimal comma must not be read as 0 followed by rubbish, nor depend on the user's locale;
    // the number is written with a point.
    QTest::newRow("merge not a number")
        << Args{"--merge", "0,02", "ab"} << QByteArray() << QByteArray("\"0,02\" for --merge");
    QTest::newRow("merge below zero")
        << Args{"--merge", "-1", "ab"} << QByteArray() << QByteArray("\"-1\"");
    // Common number parsers read "inf" as a valid value, so passing the parser is not enough and
    // the result has to be tested for being finite.
    QTest::newRow("merge not finite")
        << Args{"--merge", "inf", "ab"} << QByteArray() << QByteArray("\"inf\"");
    QTest::newRow("max-length not whole") << Args{"--max-length", "1.5", "ab"} << QByteArray()
                                          << QByteArray("\"1.5\" for --max-length");
    QTest::newRow("max-length below zero")
        << Args{"--max-length", "-3", "ab"} << QByteArray() << QByteArray("\"-3\"");
    // Entities mean something in HTML and in templates, so asking for them with a kind that would
    // show them literally is refused rather than ignored. The window treats the same clash
    // differently: there the switch just waits.
    QTest::newRow("escape with bbcode")
        << Args{"--escape", "--code", "bbcode", "ab"} << QByteArray() << QByteArray("\"bbcode\"");
    QTest::newRow("escape with ansi")
        << Args{"--escape", "--code", "ansi", "ab"} << QByteArray() << QByteArray("\"ansi\"");
    QTest::newRow("escape with ansi256")
        << Args{"--escape", "--code", "ansi256", "ab"} << QByteArray() << QByteArray("\"ansi256\"");
    // A template has to hold {text} exactly once: this row has none and the next has two.
    QTest::newRow("template without {text}")
        << Args{"--template", "[{hex}]", "ab"} << QByteArray() << QByteArray("{text}");
    QTest::newRow("template with {text} twice")
        << Args{"--template", "{text}{text}", "ab"} << QByteArray() << QByteArray("more than once");
    QTest::newRow("template with an unknown field")
        << Args{"--template", "{colour}{text}", "ab"} << QByteArray() << QByteArray("{colour}");
    QTest::newRow("template with a lone {")
        << Args{"--template", "{text}{", "ab"} << QByteArray() << QByteArray("lone \"{\"");
    QTest::newRow("template with a lone }")
        << Args{"--template", "}{text}", "ab"} << QByteArray() << QByteArray("lone \"}\"");
    QTest::newRow("template with --code") << Args{"--template", "{text}", "--code", "bbcode", "ab"}
                                          << QByteArray() << QByteArray("--code");
    // Decoding takes its code from an input stream, so a text on the command line contradicts it.
    QTest::newRow("decode with a text")
        << Args{"--decode", "ab"} << QByteArray() << QByteArray("TEXT");
    QTest::newRow("decode with a generator option")
        << Args{"--decode", "--code", "bbcode"} << QByteArray() << QByteArray("--code");
    // The byte e9 opens a three-byte sequence, but a plain "t" follows. The message counts
    // arguments from 1, after the program's name.
    QTest::newRow("argument not UTF-8")
        << Args{"a\xe9t\xe9"} << QByteArray() << QByteArray("argument 1 is not valid UTF-8");
}

void TestCli::rejects() {
    QFETCH(QList<QByteArray>, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, named);
    QByteArray inData = input, outData, errData;
    QBuffer in(&inData), out(&outData), err(&errData);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // Called directly rather than through runCli, which takes strings and encodes them, and so
    // could not deliver the invalid argument bytes.
    const int status = RunCli(QList<QByteArray>{"huestrand-cli"} + args, in, out, err);
    QCOMPARE(status, int(huestrand::CliBadInput));
    // Nothing may reach standard output before the fault is found, or a script would take a broken
    // piece of code for a result.
    QCOMPARE(outData, QByteArray());
    QVERIFY2(errData.startsWith("huestrand-cli: "), errData.constData());
    // Ending in a line break and holding just one means the message is a single complete line.
    QVERIFY2(errData.endsWith('\n') && errData.count('\n') == 1, errData.constData());
    QVERIFY2(errData.contains(named), errData.constData());
}

void TestCli::helpAndVersion_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("--help") << "--help" << QByteArray("--code <kind>");
    QTest::newRow("-h") << "-h" << QByteArray("Usage: huestrand-cli [options] [TEXT...]\n");
    // The version is a string macro, joined to its neighbours when compiled, so the expected line
    // follows the build.
    QTest::newRow("--version") << "--version"
                               << QByteArray("huestrand-cli " HUESTRAND_VERSION "\n");
}

void TestCli::helpAndVersion() {
    QFETCH(QString, option);
    QFETCH(QByteArray, expected);
    // Standard input holds a text that must not be turned into code.
    const Run run = runCli({option}, "ab");
    QCOMPARE(run.status, int(huestrand::CliSuccess));
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.contains(expected), run.out.constData());
    // Default code for "ab" would contain this text, so its absence shows that standard input was
    // not coloured.
    QVERIFY(!run.out.contains("color:#"));
}

void TestCli::reportsFailedOutput() {
    QByteArray inData, errData;
    QBuffer in(&inData), err(&errData);
    in.open(QIODevice::ReadOnly);
    err.open(QIODevice::WriteOnly);
    FailingDevice out;
    // RunCli is called directly because the helper always writes to buffers, which do not fail.
    // The error device still works, so the message can be read back.
    const int status = RunCli({"huestrand-cli", "abc"}, in, out, err);
    QCOMPARE(status, int(huestrand::CliOutputFailed));
    QCOMPARE(
        errData,
        QByteArray("huestrand-cli: cannot write to standard output: No space left on device\n"));
}

void TestCli::parsesWebColors_data() {
    QTest::addColumn<QString>("text");
    // The value is in the internal order, red in the lowest byte: "#ff8000" is red ff, green 80,
    // blue 00 and so becomes 0x0080FF.
    QTest::addColumn<int>("color"); // -1: rejected
    QTest::newRow("#rrggbb red first") << "#ff8000" << 0x0080FF;
    QTest::newRow("rrggbb mixed case") << "aBcDeF" << 0xEFCDAB;
    // Each digit is doubled, giving 11, aa and ff, which the internal order turns into 0xFFAA11.
    QTest::newRow("#rgb doubles digits") << "#1aF" << 0xFFAA11;
    QTest::newRow("no digits") << "#" << -1;
    QTest::newRow("inner space") << "#12 456" << -1;
    // The last sign is a digit in Unicode's sense but not a hex digit, so a test with a general
    // "is digit" function would let it in.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("#12345٦") << -1;
}

void TestCli::parsesWebColors() {
    QFETCH(QString, text);
    QFETCH(int, color);
    const std::optional<huestrand::ColorValue> parsed = huestrand::ParseWebColor(text);
    // Checks acceptance first, so a refused colour fails here and the comparison of values needs
    // no further care.
    QCOMPARE(parsed.has_value(), color >= 0);
    if (parsed)
        QCOMPARE(int(parsed->bits()), color);
}

void TestCli::realProgram_data() {
    QTest::addColumn<QString>("outputFile"); // empty: a pipe
    QTest::addColumn<int>("status");
    QTest::newRow("stdin through pipes") << QString() << 0;
    // On Linux this device accepts being opened and then fails writes with "no space left".
    // Systems without it simply have one row fewer.
    if (QFile::exists(QStringLiteral("/dev/full")))
        QTest::newRow("full disk") << QStringLiteral("/dev/full") << 1;
}

void TestCli::realProgram() {
    QFETCH(QString, outputFile);
    QFETCH(int, status);
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(HUESTRAND_CLI_PATH),
                  {"--code", "bbcode", "--from", "#f00", "--to", "#00f"});
    QVERIFY(process.waitForStarted());
    process.write("Hi\r\n");
    // Closing the channel is what the program sees as the end of its input. Without it the program
    // would go on waiting and the test would run into its timeout.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    const QByteArray err = process.readAllStandardError();
    if (status == 0) {
        QCOMPARE(err, QByteArray());
        // No -n is given, so the CR LF of the input follows the code unchanged and outside the
        // last tag.
        QCOMPARE(process.readAllStandardOutput(), bb("ff0000", "H") + bb("0000ff", "i") + "\r\n");
    } else {
        QVERIFY2(err.startsWith("huestrand-cli: cannot write to standard output: "),
                 err.constData());
    }
}

void TestCli::lengthLimit_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("limit");
    const QString text = QStringLiteral("Привет, мир! A gradient line for a forum signature.");
    // Four kinds by six limits make 24 rows, from a limit that nothing can meet to one that leaves
    // plenty of room for colours.
    for (const char* code : {"html-dq", "bbcode", "ansi", "ansi256"}) {
        for (int limit : {0, 40, 70, 120, 400, 2000}) {
            QTest::addRow("%s %d", code, limit)
                << QStringList{"--code",  code,    "--stops",      "#f00, #0f0, #00f",
                               "--space", "oklch", "--max-length", QString::number(limit),
                               text}
                << limit;
        }
    }
    // One run costs 13 code points here, nine in front and four behind, so three runs round 51
    // code points of text make 51 + 39 = 90, exactly the limit.
    QTest::addRow("template 90") << QStringList{"--template", "<c{HEX}>{text}</c>", "--max-length",
                                                "90", text}
                                 << 90;
    // A template with nothing but the text costs nothing a run.
    for (int limit : {40, 100})
        QTest::addRow("bare template %d", limit)
            << QStringList{"--template", "{text}", "--max-length", QString::number(limit), text}
            << limit;
}

void TestCli::lengthLimit() {
    QFETCH(QStringList, args);
    QFETCH(int, limit);
    // The expected status follows from the limit alone: 3 up to 51, 0 from 100. Between them the
    // cost of one run decides, which differs from kind to kind, so either status is accepted and
    // checked further below.
    const Run run = runCode(args);
    // 51 code points of text: 40 cannot fit (nor 0, a limit all the same),
    // 120 and more always can.
    QVERIFY2(limit >= 100 || limit <= 51 ? run.status == (limit >= 100 ? 0 : 3)
                                         : run.status == 0 || run.status == 3,
             run.err.constData());
    if (run.status == int(huestrand::CliTooLong)) {
        // Not even one run around the whole text fits.
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains("shortest possible is "), run.err.constData());
        // Skips the three characters of "is " to reach the number, then reads up to the next
        // blank. A change in the wording of this message breaks the parsing here and in
        // terminalLinesGetTheirOwnColour.
        const qsizetype at = run.err.indexOf("is ") + 3;
        const int shortest = run.err.mid(at).split(' ').first().toInt();
        QVERIFY(shortest > limit);
        // The length named is one that does fit.
        QStringList fitting = args;
        // Replaces the value behind the option and runs again. The new code has to be exactly as
        // long as announced, so the figure is neither too low to work nor higher than needed.
        fitting[fitting.indexOf("--max-length") + 1] = QString::number(shortest);
        const Run again = runCode(fitting);
        QCOMPARE(again.status, 0);
        QCOMPARE(codePoints(again.out), qsizetype(shortest));
        return;
    }
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    // The limit counts code points and not bytes, so Cyrillic letters, two bytes each, weigh the
    // same as Latin ones.
    QVERIFY2(codePoints(run.out) <= limit, run.out.constData());
    QVERIFY(!run.out.isEmpty());
}

// A terminal's colour is written again after every line break, so a run that
// begins there costs nothing: even the shortest code gives each line its own.
void TestCli::terminalLinesGetTheirOwnColour() {
    QString text;
    for (int line = 0; line < 20; ++line)
        text += QStringLiteral("abcdefgh\n");
    // Figures are switched on for both runs, because the number of runs is read from them at the
    // end.
    const QStringList args{"--code", "ansi", "--stops", "#f00, #0f0, #00f", "--stats"};
    // The text alone has 180 characters, so a limit of 10 must fail. That failure is used to learn
    // the shortest possible length, which then becomes the limit of the second run.
    const Run tooShort = runCode(args + QStringList{"--max-length", "10", text});
    QCOMPARE(tooShort.status, int(huestrand::CliTooLong));
    const qsizetype at = tooShort.err.indexOf("is ") + 3;
    const int shortest = tooShort.err.mid(at).split(' ').first().toInt();
    const Run fitted = runCode(args + QStringList{"--max-length", QString::number(shortest), text});
    QCOMPARE(fitted.status, 0);
    QVERIFY(codePoints(fitted.out) <= shortest);
    // At least one colour sequence a line: 20 lines, 20 sequences, even at the tightest limit.
    QVERIFY2(fitted.out.count("\x1b[38;2;") >= 20, fitted.err.constData());
    // Exactly one run a line, so the fit spent nothing on colour changes inside a line, which
    // would have made the code longer.
    QVERIFY2(fitted.err.contains(" runs=20 "), fitted.err.constData());
}

void TestCli::stats() {
    // A generous distance lets neighbours merge, so the number of runs may be smaller than the six
    // characters and has to be counted from the output.
    const Run run = runCode({"--code", "bbcode", "--stats", "--merge", "0.5", "Привет"});
    QCOMPARE(run.status, 0);
    // The figures take exactly one line, which lets a script read them without searching.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(
        run.err.startsWith(QByteArray("code_points=") + QByteArray::number(codePoints(run.out)) +
                           " bytes=" + QByteArray::number(run.out.size()) + " clusters=6 runs=" +
                           QByteArray::number(run.out.count("[/color]")) + " max_error="),
        run.err.constData());
    // Stats change nothing in the code itself.
    QCOMPARE(runCode({"--stats", "Привет"}).out, runCode({"Привет"}).out);
    // A distance of nothing is a distance all the same: it merges no two
    // different colours, so every character keeps a run of its own.
    const Run none = runCode({"--code", "bbcode", "--stats", "--merge", "0", "abc"});
    // The three colours differ, so at distance zero three characters keep three runs. Treating 0
    // as "not given" would hide behind the same output, which is why the status and the figures
    // are checked as well.
    QCOMPARE(none.status, 0);
    QVERIFY2(none.err.contains(" clusters=3 runs=3 "), none.err.constData());
    QCOMPARE(none.out.count("[/color]"), 3);
}

// Every option, in its short or long form, has an example of its own.
void TestCli::helpShowsEachNewOption() {
    const QString help = QString::fromUtf8(runCli({"--help"}).out);
    // Splits the help at the heading: options are collected from the part before it, and their
    // uses are looked for in the part after it.
    const qsizetype examplesAt = help.indexOf(QLatin1String("\nExamples:\n"));
    QVERIFY(examplesAt > 0);
    const QString examples = help.mid(examplesAt);
    // An option line starts either with two blanks and a short form, such as "  -c, --code", or
    // with six blanks and the long form alone. The layout of the help is therefore part of what
    // this test relies on.
    static const QRegularExpression option(QStringLiteral("^(?:  -(\\w), |      )--([a-z-]+)"),
                                           QRegularExpression::MultilineOption);
    int options = 0;
    for (const QRegularExpressionMatch& m : option.globalMatch(help.left(examplesAt))) {
        const QString name = m.captured(2);
        // These two print something and stop, so no example is asked of them; the count at the end
        // subtracts them again.
        if (name == QLatin1String("help") || name == QLatin1String("version"))
            continue;
        ++options;
        // Accepts the long or the short form in a line that starts with the program's name.
        // Without a short form, "--" fills the second place and makes the pattern "---", which an
        // option in an example does not match.
        const QRegularExpression used(
            QStringLiteral("\n  huestrand-cli .*(--%1|-%2)\\b")
                .arg(name, m.captured(1).isEmpty() ? QStringLiteral("--") : m.captured(1)));
        QVERIFY2(used.match(examples).hasMatch(), qPrintable(name));
    }
    // Compares with the program's own list of options, so a help line that the pattern fails to
    // recognise is noticed and does not go unchecked.
    QCOMPARE(options, huestrand::CliOptionNames().filter(QLatin1String("--")).size() - 2);
}

// The real program with its environment: line ends, files, the terminal's
// depth, presets, short forms and refusals.
void TestCli::asATerminalTool_data() {
    QTest::addColumn<QStringList>("args");
    // Unsetting matters because the child inherits the environment of whoever runs the tests,
    // which may well have these variables set.
    QTest::addColumn<QStringList>("env"); // NAME=value, or NAME alone to unset it
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    const QStringList none;
    // Shared by the rows that use redBlue: two letters take the two end colours exactly.
    const QByteArray hi = bb("ff0000", "H") + bb("0000ff", "i");
    const QStringList redBlue{"-c", "bbcode", "--from", "red", "--to", "blue"};
    // The two terminal codes are produced in-process without a line end. Rows add the break they
    // expect, so they test the choice of kind and the line end, not the colours.
    const QByteArray ansi = runCode({"-c", "ansi", "Hi"}).out;
    const QByteArray ansi256 = runCode({"-c", "ansi256", "Hi"}).out;
    // Both end with the colour reset, so "\n" added to them really stands behind it and a row can
    // tell the two orders apart.
    QVERIFY(ansi.endsWith("\x1b[39m") && ansi256.endsWith("\x1b[39m"));
    QTest::newRow("TEXT: a line break after the code")
        << redBlue + QStringList{"Hi"} << none << QByteArray() << 0 << hi + "\n"
        << QByteArray();
    QTest::newRow("-n: none") << QStringList{"-n"} + redBlue + QStringList{"Hi"} << none
                              << QByteArray() << 0 << hi << QByteArray();
    QTest::newRow("stdin LF is the line end")
        << redBlue << none << QByteArray("Hi\n") << 0 << hi + "\n"
        << QByteArray();
    // The line end is passed on as it came, CR included, and not rewritten to the local
    // convention.
    QTest::newRow("stdin CR LF is the line end")
        << redBlue << none << QByteArray("Hi\r\n") << 0 << hi + "\r\n"
        << QByteArray();
    // A text from the command line gets a line break, but input keeps its own ending, so input
    // that ends without one is left without.
    QTest::newRow("stdin without a line end has none")
        << redBlue << none << QByteArray("Hi") << 0 << hi << QByteArray();
    QTest::newRow("-n drops the input's line end")
        << QStringList{"-n"} + redBlue << none << QByteArray("Hi\n") << 0 << hi << QByteArray();
    QTest::newRow("ansi: the line end after the final reset")
        << QStringList{"-c", "ansi"} << none << QByteArray("Hi\n") << 0 << ansi + "\n"
        << QByteArray();
    QTest::newRow("term in a truecolor terminal")
        << QStringList{"-c", "term", "Hi"} << QStringList{"COLORTERM=truecolor", "NO_COLOR"}
        << QByteArray() << 0 << ansi + "\n"
        << QByteArray();
    QTest::newRow("term in a 24bit terminal")
        << QStringList{"-c", "term", "Hi"} << QStringList{"COLORTERM=24bit", "NO_COLOR"}
        << QByteArray() << 0 << ansi + "\n"
        << QByteArray();
    // With no sign of full colour in the environment, the smaller palette is chosen as the one
    // more terminals can show.
    QTest::newRow("term elsewhere: 256 colours")
        << QStringList{"-c", "term", "Hi"} << QStringList{"COLORTERM", "NO_COLOR", "TERM=xterm"}
        << QByteArray() << 0 << ansi256 + "\n"
        << QByteArray();
    QTest::newRow("term under NO_COLOR: plain text")
        << QStringList{"-c", "term"} << QStringList{"COLORTERM=truecolor", "NO_COLOR=1"}
        << QByteArray("Hi\n") << 0 << QByteArray("Hi\n") << QByteArray();
    // Figures asked for are figures given: the plain text's, in no run.
    QTest::newRow("term under NO_COLOR: the plain text's figures")
        << QStringList{"-c", "term", "--stats", "--from", "red", "--to", "blue", "Hé"}
        << QStringList{"NO_COLOR=1"} << QByteArray() << 0 << QByteArray("H\xc3\xa9\n")
        << QByteArray("code_points=2 bytes=3 clusters=2 runs=0 max_error=0.0000 "
                      "min_contrast=none min_lc=none below=0 cvd_min_step=0.1799\n");
    // Each escape has four bytes, so 4 + 2 + 4 makes 10 code points, while the two letters are the
    // only characters. The line end is not counted.
    QTest::newRow("term under NO_COLOR: the input's escapes are no characters")
        << QStringList{"-c", "term", "--stats"} << QStringList{"NO_COLOR=1"}
        << QByteArray("\x1b[1mab\x1b[0m\n") << 0 << QByteArray("\x1b[1mab\x1b[0m\n")
        << QByteArray("code_points=10 bytes=10 clusters=2 runs=0 max_error=0.0000 "
                      "min_contrast=none min_lc=none below=0 cvd_min_step=1.0000\n");
    // The variable set to nothing counts as not set, so a plain test for its presence would
    // wrongly turn the colours off.
    QTest::newRow("term, NO_COLOR empty: colours")
        << QStringList{"-c", "term", "Hi"} << QStringList{"COLORTERM=truecolor", "NO_COLOR="}
        << QByteArray() << 0 << ansi + "\n"
        << QByteArray();
    QTest::newRow("term on a dumb terminal: plain text")
        << QStringList{"-c", "term", "Hi"} << QStringList{"NO_COLOR", "TERM=dumb"} << QByteArray()
        << 0 << QByteArray("Hi\n") << QByteArray();
    // Asking for a kind by name is an explicit wish and outranks the environment, which is
    // consulted for "term".
    QTest::newRow("ansi by name colours under NO_COLOR")
        << QStringList{"-c", "ansi", "Hi"} << QStringList{"NO_COLOR=1", "TERM=dumb"} << QByteArray()
        << 0 << ansi + "\n"
        << QByteArray();
    // The colour is written again after each escape of the input, because one such as the reset in
    // this text would otherwise switch it off for what follows.
    QTest::newRow("the input's escapes stay in place in ansi, the line end after")
        << QStringList{"-c", "ansi"} << none << QByteArray("\x1b[1mHi\x1b[0m\n") << 0
        << QByteArray("\x1b[38;2;0;0;0m\x1b[1m\x1b[38;2;0;0;0mH\x1b[38;2;255;255;255mi"
                      "\x1b[0m\x1b[38;2;255;255;255m\x1b[39m\n")
        << QByteArray();
    // The first escape is a window title ended by a bell character. Its text has to vanish with
    // it, or "title" would be coloured as part of the input.
    QTest::newRow("markup leaves the input's escapes out")
        << redBlue << none << QByteArray("\x1b]0;title\a\x1b[1mH\x1b[0mi") << 0 << hi
        << QByteArray();
    QTest::newRow("--decode ignores escapes other than colours")
        << QStringList{"--decode"} << none << "\x1b]0;title\a\x1b[1m" + ansi + "\x1b[?25h" << 0
        << QByteArray("Hi") << QByteArray();
    // The channels are clamped to 0..255: -5 becomes 0, 2.55e2 is 255 and -1e3 becomes 0, which
    // gives #00ff00.
    QTest::newRow("--decode reads rgb() as CSS: clamped, with exponents")
        << QStringList{"--decode", "--stats"} << none
        << QByteArray("<span style=\"color:rgb(-5, 2.55e2, -1e3)\">a</span>"
                      "<span style=\"color:oklch(45.2% 0.313 264.05)\">b</span>")
        << 0 << QByteArray("ab")
        << QByteArray("kind=html runs=2 clusters=2 stops=#00ff00, #0000ff\n");
    // A browser reads a font's colour by HTML's legacy rules, not as CSS: a
    // value that colours nothing leaves the colour around it.
    QTest::newRow("--decode reads a font's colour as a browser does")
        << QStringList{"--decode", "--stats"} << none
        << QByteArray("<font color=chucknorris>a<font color=transparent>b</font></font>"
                      "<font color=\"f00\">c</font><font color=\"#ffff\">d</font>")
        << 0 << QByteArray("abcd")
        << QByteArray("kind=html runs=3 clusters=4 stops=#c00000, #c00000, #0f0000, #ffff00\n");
    QTest::newRow("-f - is standard input")
        << redBlue + QStringList{"-f", "-"} << none << QByteArray("Hi\n") << 0 << hi + "\n"
        << QByteArray();
    // A file that cannot be opened gives status 1, as a failed read or write does, and not the 2
    // used for a wrong command line.
    QTest::newRow("-f of a missing file")
        << redBlue + QStringList{"-f", "/nonexistent/x"} << none << QByteArray() << 1
        << QByteArray()
        << QByteArray("huestrand-cli: cannot open \"/nonexistent/x\": No such file or directory\n");
    QTest::newRow("-f of a folder")
        << redBlue + QStringList{"--file", "/"} << none << QByteArray() << 1 << QByteArray()
        << QByteArray("huestrand-cli: cannot open \"/\": file to open is a directory\n");
    if (QFile::exists(QStringLiteral("/proc/self/mem"))) {
        // Opens, then fails its first read: an error while reading a file.
        QTest::newRow("-f of a file that fails to read")
            << redBlue + QStringList{"-f", "/proc/self/mem"} << none << QByteArray() << 1
            << QByteArray()
            << QByteArray("huestrand-cli: cannot read \"/proc/self/mem\": Input/output error\n");
    }
    // Mirroring reverses the order of the stops and their positions: the stop at 20% moves to 80%.
    // The expected code spells that list out by hand.
    QTest::newRow("-r mirrors the gradient")
        << QStringList{"-n", "-r", "-c", "bbcode", "-s", "#f00, #0f0 20%, #00f", "abcdef"} << none
        << QByteArray() << 0
        << runCode({"-c", "bbcode", "-s", "#00f, #0f0 80%, #f00", "abcdef"}).out << QByteArray();
    // The preset's stops written out in full, so a changed colour in the built-in table is noticed
    // here.
    const QByteArray rainbow =
        runCode({"-c", "bbcode", "-s", "#ff0000, #ffa500, #ffff00, #00c000, #0080ff, #8000ff",
                 "--space", "oklch", "Hello"})
            .out;
    // An identifier in either case and the title in two languages all have to find the same
    // preset.
    for (const char* name : {"rainbow", "RAINBOW", "Радуга", "Rainbow"}) {
        QTest::addRow("-p %s", name)
            << QStringList{"-n", "-c", "bbcode", "-p", name, "Hello"}
            << QStringList{"LC_ALL=ru_RU.UTF-8"} << QByteArray() << 0 << rainbow << QByteArray();
    }
    // A near miss is refused and points to the list, instead of silently falling back to the
    // default colours.
    QTest::newRow("unknown preset")
        << QStringList{"-p", "rainbo", "ab"} << none << QByteArray() << 2 << QByteArray()
        << QByteArray("huestrand-cli: unknown preset \"rainbo\" (see --list-presets)\n");
    QTest::newRow("unknown option in our words")
        << QStringList{"--x", "ab"} << none << QByteArray() << 2 << QByteArray()
        << QByteArray("huestrand-cli: unknown option '--x' (see --help)\n");
    QTest::newRow("unknown short option")
        << QStringList{"-q", "ab"} << none << QByteArray() << 2 << QByteArray()
        << QByteArray("huestrand-cli: unknown option '-q' (see --help)\n");
    // The option stands last, so there is no argument left to serve as its value; the message
    // repeats the short form as it was typed.
    QTest::newRow("a value missing")
        << QStringList{"ab", "-c"} << none << QByteArray() << 2 << QByteArray()
        << QByteArray("huestrand-cli: option '-c' needs a value (see --help)\n");
    QTest::newRow("a value for a switch")
        << QStringList{"--stats=1", "ab"} << none << QByteArray() << 2 << QByteArray()
        << QByteArray("huestrand-cli: option '--stats' takes no value (see --help)\n");
    // The tag would have no effect on BB-code, so it is refused rather than dropped without a
    // word.
    QTest::newRow("bbcode has no tag") << QStringList{"--code", "bbcode", "--tag", "span", "ab"}
                                       << none << QByteArray() << 2 << QByteArray()
                                       << QByteArray("huestrand-cli: --tag is for the HTML kinds, "
                                                     "not \"bbcode\"\n");
    QTest::newRow("a template has no tag")
        << QStringList{"--template", "{text}", "--tag", "font", "ab"} << none << QByteArray() << 2
        << QByteArray() << QByteArray("huestrand-cli: --tag cannot go with --template\n");
    QTest::newRow("a preset names its colours")
        << QStringList{"-p", "sea", "--from", "red", "ab"} << none << QByteArray() << 2
        << QByteArray() << QByteArray("huestrand-cli: --from cannot go with --preset\n");
    QTest::newRow("a file or TEXT")
        << QStringList{"-f", "-", "ab"} << none << QByteArray() << 2 << QByteArray()
        << QByteArray("huestrand-cli: --file cannot go with TEXT\n");
    QTest::newRow("--list-presets alone")
        << QStringList{"--list-presets", "-r"} << none << QByteArray() << 2 << QByteArray()
        << QByteArray("huestrand-cli: --reverse cannot go with --list-presets\n");
}

void TestCli::asATerminalTool() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty configuration folder of its own keeps the presets of whoever runs the tests out of
    // the results.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    for (const QString& setting : env) {
        // "NO_COLOR=" has its sign at the end and is set to an empty value, while "NO_COLOR" has
        // none and is removed. The two must stay apart, because rows test both.
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        if (eq < 0)
            environment.remove(setting);
        else
            environment.insert(setting.left(eq), setting.mid(eq + 1));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(HUESTRAND_CLI_PATH), args);
    QVERIFY(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    // All three results are compared in full, the error output first, so that an unexpected
    // refusal is shown in its own words.
    QCOMPARE(process.readAllStandardError(), err);
    QCOMPARE(process.readAllStandardOutput(), out);
    QCOMPARE(process.exitCode(), status);
}

// The user's own presets come from the store the window writes, read only.
void TestCli::ownPresetsFromTheStore() {
    QTemporaryDir config;
    const QString store = config.filePath(QStringLiteral("Velmora/Huestrand.reg"));
    {
        // The inner block ends the store object's life before the file is read, so the bytes kept
        // for comparison are those it finally left behind.
        huestrand::RegistryStore registry(store);
        // The name contains a tab on purpose: the list separates its columns with tabs, so the
        // name has to be shown with a blank instead.
        huestrand::GradientPreset mine{QStringLiteral("Мой\tзакат"),
                                       QStringLiteral("#ff0000, #0000ff; oklch longer")};
        QVERIFY(huestrand::SavePreset(registry, mine));
    }
    QFile file(store);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The contents and the time of change are kept, because rewriting the same bytes would still
    // count as writing to a store that should be read only.
    const QByteArray before = file.readAll();
    file.close();
    const QDateTime modified = QFileInfo(store).lastModified();

    // Starts the real program with the temporary configuration folder, where the store lies, and
    // returns standard output alone.
    const auto run = [&](const QStringList& args) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(HUESTRAND_CLI_PATH), args);
        process.closeWriteChannel();
        process.waitForFinished();
        return process.readAllStandardOutput();
    };
    const QByteArray list = run({"--list-presets"});
    QVERIFY2(list.startsWith("rainbow\tRainbow\t#ff0000, #ffa500, #ffff00, #00c000, #0080ff, "
                             "#8000ff; oklch shorter\n"),
             list.constData());
    QVERIFY2(list.endsWith(QString::fromUtf8("Мой закат\tМой закат\t#ff0000, #0000ff; oklch "
                                             "longer\n")
                               .toUtf8()),
             list.constData());
    // One line a preset: the user's own at the end and six before it.
    QCOMPARE(list.count('\n'), 7);
    // The name is typed in another case and with its tab, and still has to find the preset. The
    // comparison also shows that the space and the hue direction stored behind the semicolon take
    // effect.
    QCOMPARE(run({"-n", "-c", "bbcode", "-p", "мой\tЗАКАТ", "abc"}),
             runCode({"-c", "bbcode", "-s", "#ff0000, #0000ff", "--space", "oklch", "--hue",
                      "longer", "abc"})
                 .out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QFileInfo(store).lastModified(), modified);
    // The folder must hold the store and nothing else, so a lock or temporary file left there by
    // reading would fail the test.
    QCOMPARE(QDir(config.filePath(QStringLiteral("Velmora"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Huestrand.reg")});
}

void TestCli::damagedOwnPresetSaysWhy_data() {
    QTest::addColumn<QByteArray>("gradient"); // of the preset "Мой", as stored
    QTest::addColumn<QByteArray>("why");
    // The list is one stop over the limit. The reason has to name both the limit and the count, so
    // the user can see how far off the preset is.
    QTest::newRow("more stops than a gradient takes")
        << QList<QByteArray>(1001, "#ff0000").join(", ") + "; srgb"
        << QByteArray("a gradient takes at most 1000 stops, 1001 given");
    // Four digits are a colour with opacity in CSS, and the last digit here makes it fully
    // transparent, so it is no opaque colour.
    QTest::newRow("a colour that does not parse")
        << QByteArray("#ff00, #0000ff; oklab")
        << QByteArray("stop 1: malformed colour \"#ff00\" (use an opaque CSS colour: #rrggbb, a "
                      "name, rgb(), oklch() ...)");
    QTest::newRow("an unknown space") << QByteArray("#ff0000, #0000ff; cmyk") << QByteArray("cmyk");
}

// A preset of the store that is damaged is refused with its fault, not as
// unknown, while the good one beside it is taken.
void TestCli::damagedOwnPresetSaysWhy() {
    QFETCH(QByteArray, gradient);
    QFETCH(QByteArray, why);
    QTemporaryDir config;
    // QFile does not create folders, so without this step the store could not be opened for
    // writing.
    QVERIFY(QDir(config.path()).mkdir(QStringLiteral("Velmora")));
    QFile store(config.filePath(QStringLiteral("Velmora/Huestrand.reg")));
    // The file is written by hand so that a damaged gradient can be placed in it. Each value holds
    // the preset's name, " = " and the gradient, and the second preset is sound.
    const QByteArray bytes = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand\\Presets]\r\n"
                             "\"Preset1\"=\"Мой = " +
                             gradient + "\"\r\n\"Preset2\"=\"Другой = #ff0000, #0000ff; srgb\"\r\n";
    QVERIFY(store.open(QIODevice::WriteOnly) && store.write(bytes) == bytes.size());
    store.close();
    const auto run = [&](const QString& preset) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        // The messages are translated, so the locale is fixed to make the English text below
        // comparable on any machine.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(HUESTRAND_CLI_PATH), {"-n", "-p", preset, "ab"});
        process.closeWriteChannel();
        process.waitForFinished();
        return Run{process.exitCode(), process.readAllStandardOutput(),
                   process.readAllStandardError()};
    };
    const Run damaged = run(QStringLiteral("мой"));
    QCOMPARE(damaged.status, 2);
    QCOMPARE(damaged.out, QByteArray());
    // The name appears as it was typed, in lower case, and not as it is stored. The stored name
    // begins with a capital, so the look-up has ignored case.
    QCOMPARE(damaged.err, "huestrand-cli: the preset \"мой\" does not parse: " + why + "\n");
    // One damaged entry must not spoil the store: its neighbour is still found and gives the same
    // code as its stops written out.
    const Run good = run(QStringLiteral("Другой"));
    QCOMPARE(good.status, 0);
    QCOMPARE(good.out, runCode({"-s", "#ff0000, #0000ff", "ab"}).out);
}

// From a terminal, one Ctrl-D at the start of a line ends the text, as in
// cat; the program runs on a pseudo-terminal of Python's pty module.
void TestCli::oneCtrlDEndsTheKeyboard() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    // The child becomes the program on a new terminal, and the parent types a line and one Ctrl-D.
    // It then collects output until the terminal closes and ends with the program's own exit code.
    // If nothing closes within ten seconds, it kills the program and ends with 99.
    static const char script[] = R"(
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "-c", "bbcode"])
os.write(fd, b"Hi\n")
time.sleep(0.2)
os.write(fd, b"\x04")
out, deadline = b"", time.time() + 10
while time.time() < deadline:
    ready, _, _ = select.select([fd], [], [], 0.1)
    if ready:
        try:
            data = os.read(fd, 4096)
        except OSError:
            data = b""
        out += data
        if not data:  # the terminal closed: the program has ended
            _, status = os.waitpid(pid, 0)
            sys.stdout.buffer.write(out)
            sys.exit(os.waitstatus_to_exitcode(status))
os.kill(pid, 9)
sys.stdout.buffer.write(out)
sys.exit(99)
)";
    QProcess process;
    process.start(python, {"-c", QString::fromLatin1(script), QStringLiteral(HUESTRAND_CLI_PATH)});
    // Twenty seconds are more than the script's own ten, so a program that hangs is reported
    // through code 99 and not as a bare timeout here.
    QVERIFY(process.waitForFinished(20000));
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY2(process.exitCode() != 99, "still waiting for input after one Ctrl-D");
    QCOMPARE(process.exitCode(), 0);
    // The terminal echoes the line and writes LF as CR LF.
    QVERIFY2(out.contains(bb("000000", "H") + bb("ffffff", "i") + "\r\n"), out.constData());
}

// Russian under a Russian locale, English otherwise, from one catalogue.
void TestCli::speaksTheLocalesLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("args");
    // Only the beginning is compared, so the help rows need no copy of the whole text; an empty
    // value accepts any output.
    QTest::addColumn<QByteArray>("out"); // the start of it
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("ru: an error") << "ru_RU.UTF-8" << QStringList{"--x"} << QByteArray()
                                  << QString::fromUtf8("huestrand-cli: неизвестный ключ '--x' "
                                                       "(см. --help)\n")
                                         .toUtf8();
    QTest::newRow("ru: a bad value")
        << "ru_RU.UTF-8" << QStringList{"--space", "lab", "ab"} << QByteArray()
        << QString::fromUtf8("huestrand-cli: неизвестное пространство \"lab\" (нужно srgb, "
                             "srgb-linear, oklab, oklch, hsl или hsv)\n")
               .toUtf8();
    // The stops' and the templates' own words too, not English inside Russian.
    QTest::newRow("ru: a bad stop")
        << "ru_RU.UTF-8" << QStringList{"--stops", "#f00, , #00f", "ab"} << QByteArray()
        << QString::fromUtf8("huestrand-cli: ошибка в --stops: опорный цвет 2 пуст\n").toUtf8();
    // "{text}" takes six characters, so the lone brace is the seventh, and the message counts from
    // 1.
    QTest::newRow("ru: a bad template")
        << "ru_RU.UTF-8" << QStringList{"--template", "{text}{", "ab"} << QByteArray()
        << QString::fromUtf8("huestrand-cli: одинокая \"{\" на месте 7 шаблона (скобка как "
                             "знак пишется {{)\n")
               .toUtf8();
    // No kind is given, so the default html-dq is the one the message has to name.
    QTest::newRow("ru: a contradiction of the kind")
        << "ru_RU.UTF-8" << QStringList{"--compact", "ab"} << QByteArray()
        << QString::fromUtf8("huestrand-cli: краткая запись есть только у minimessage, не у "
                             "html-dq\n")
               .toUtf8();
    QTest::newRow("ru: plain text to decode")
        << "ru_RU.UTF-8" << QStringList{"--decode"} << QByteArray()
        << QString::fromUtf8("huestrand-cli: стандартный ввод — не код градиента: нет ни тегов, "
                             "ни кодов цвета\n")
               .toUtf8();
    // The same fault as in the Russian row, so the pair shows that the language alone changes and
    // not the diagnosis.
    QTest::newRow("en: a bad stop")
        << "C.UTF-8" << QStringList{"--stops", "#f00, , #00f", "ab"} << QByteArray()
        << QByteArray("huestrand-cli: bad --stops: stop 2 is empty\n");
    QTest::newRow("ru: the help")
        << "ru_RU.UTF-8" << QStringList{"--help"}
        << QString::fromUtf8("Запуск: huestrand-cli [ключи] [ТЕКСТ...]\n").toUtf8() << QByteArray();
    QTest::newRow("de: English") << "de_DE.UTF-8" << QStringList{"--x"} << QByteArray()
                                 << QByteArray("huestrand-cli: unknown option '--x' (see "
                                               "--help)\n");
    QTest::newRow("C: the help in English")
        << "C.UTF-8" << QStringList{"--help"}
        << QByteArray("Usage: huestrand-cli [options] [TEXT...]\n") << QByteArray();
}

void TestCli::speaksTheLocalesLanguage() {
    QFETCH(QString, locale);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the single categories, so the settings of the person running the
    // tests cannot change the outcome.
    env.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(HUESTRAND_CLI_PATH), args);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.readAllStandardError(), err);
    QVERIFY(process.readAllStandardOutput().startsWith(out));
}

void TestCli::reportsFailedInput() {
    QByteArray outData, errData;
    QBuffer out(&outData), err(&errData);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    BrokenInput in;
    // Without a TEXT argument the program has to read standard input, which fails at the first
    // attempt. The status is the one used for failed output, so callers see one code for both
    // directions.
    const int status = RunCli({"huestrand-cli"}, in, out, err);
    QCOMPARE(status, int(huestrand::CliOutputFailed));
    QCOMPARE(outData, QByteArray());
    QCOMPARE(errData,
             QByteArray("huestrand-cli: cannot read standard input: Input/output error\n"));
}

void TestCli::closedStreams_data() {
    QTest::addColumn<QString>("locale");
    // Shell syntax, pasted into the command line by the test: ">&-" closes standard output and
    // "<&-" closes standard input.
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("message"); // empty: none can be seen
    const QString en = QStringLiteral("C.UTF-8");
    const QString ru = QStringLiteral("ru_RU.UTF-8");
    QTest::newRow("standard output")
        << en << ">&-"
        << "ab" << QByteArray() << QByteArray("cannot write to standard output: it is closed");
    QTest::newRow("standard output, in Russian")
        << ru << ">&-"
        << "ab" << QByteArray()
        << QString::fromUtf8("не записать в стандартный вывод: он закрыт").toUtf8();
    QTest::newRow("standard input")
        << en << "<&-"
        << "" << QByteArray() << QByteArray("cannot read standard input: it is closed");
    QTest::newRow("standard input, in Russian")
        << ru << "<&-"
        << "" << QByteArray()
        << QString::fromUtf8("не прочитать стандартный ввод: он закрыт").toUtf8();
    // The shell can open a folder for reading, so the program starts normally and the failure
    // comes with its first read.
    QTest::newRow("standard input is a folder")
        << en << "< /"
        << "" << QByteArray() << QByteArray("cannot read standard input: Is a directory");
    // A regular file open only to write: read at offsets by --decode, in
    // turns for a text, and the failure told in the same words.
    for (const auto& [row, args] : {std::pair{"text", ""}, std::pair{"code", "--decode"}}) {
        // The shell opens the file for appending as descriptor 0, so the descriptor exists but
        // cannot be read. The file contains valid code, which rules out its contents as the cause.
        QTest::addRow("standard input a file open to write, %s", row)
            << en << "0>>\"$1\"" << args << QByteArray()
            << QByteArray("cannot read standard input: Bad file descriptor");
    }
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        // The figures were asked for: losing them fails the run like losing the code.
        QTest::newRow("figures to a full disk") << en << "2>/dev/full"
                                                << "--stats ab" << QByteArray() << QByteArray();
        QTest::newRow("decoded figures to a full disk")
            << en << "2>/dev/full"
            << "--decode --stats" << bb("ff0000", "a") + bb("0000ff", "b") << QByteArray();
    }
}

void TestCli::closedStreams() {
    QFETCH(QString, locale);
    QFETCH(QString, redirect);
    QFETCH(QString, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, message);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(env);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("code.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<font color=red>a</font>") > 0);
    file.close();
    // "$0" is the program and "$1" the file, which avoids quoting their paths. With exec the shell
    // is replaced by the program, so the exit status is the program's own. For the first row the
    // command reads: exec "$0" ab >&-.
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", QStringLiteral("exec \"$0\" %1 %2").arg(args, redirect),
                   QStringLiteral(HUESTRAND_CLI_PATH), file.fileName()});
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Every row is a failure of a stream and not of the command line, hence 1 throughout.
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(),
             message.isEmpty() ? QByteArray() : "huestrand-cli: " + message + "\n");
}

void TestCli::readerGoingAwayIsAFailedWrite() {
    // Far more code than a pipe holds, read 10 bytes of, then the reader goes.
    QTemporaryFile input;
    QVERIFY(input.open());
    // The text is 1.4 MB, and with a tag round each character the code is many times larger, so
    // the program is certain to be still writing when the reader leaves.
    input.write(QByteArray("gradient text\n").repeated(100000));
    input.close();
    QProcess process;
    // Ignored by the parent: the program must end quietly all the same.
    process.setChildProcessModifier([] { std::signal(SIGPIPE, SIG_IGN); });
    // With pipefail the pipeline returns the program's status; otherwise it would be that of head,
    // which succeeds. The option is why bash is started here and not the plain shell.
    process.start(QStringLiteral("bash"),
                  {"-c", "set -o pipefail; \"$0\" < \"$1\" | head -c 10 > /dev/null",
                   QStringLiteral(HUESTRAND_CLI_PATH), input.fileName()});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 128 + SIGPIPE, as cat or any filter ends when its reader goes.
    QCOMPARE(process.exitCode(), 128 + SIGPIPE);
    // A reader that has seen enough is normal in a pipeline, so no message about a failed write
    // may appear.
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

void TestCli::longTextFromEveryKindOfInput_data() {
    // The three commands differ in what the program can learn beforehand: a file has a known size
    // and a pipe has not.
    QTest::addColumn<QString>("command"); // $0 the program, $1 the text's file
    QTest::newRow("stdin a file") << "\"$0\" < \"$1\"";
    QTest::newRow("stdin a pipe") << "cat \"$1\" | \"$0\"";
    QTest::newRow("--file") << "\"$0\" --file \"$1\" < /dev/null";
}

// A text of megabytes, which is read into one buffer of its size where the
// input gives it, is coded as the same text given in memory.
void TestCli::longTextFromEveryKindOfInput() {
    QFETCH(QString, command);
    QByteArray text;
    // Chinese characters of three bytes alternate with lines that end in CR LF, so wherever the
    // input is divided while reading, the edge may fall inside a character or a line end.
    for (int i = 0; text.size() < 6'000'000; ++i)
        text += i % 7 ? "渐变文字，" : "«code» — line\r\n";
    text += "end\n";
    QTemporaryFile input;
    QVERIFY(input.open());
    input.write(text);
    input.close();
    // Run without -n, since the text ends with a line break that has to come out of both runs in
    // the same way.
    const Run inMemory = runCli({}, text);
    QCOMPARE(inMemory.status, 0);
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", command, QStringLiteral(HUESTRAND_CLI_PATH), input.fileName()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    const QByteArray out = process.readAllStandardOutput();
    // Comparing the sizes first gives two readable numbers when output is cut short, instead of a
    // bare "not equal".
    QCOMPARE(out.size(), inMemory.out.size());
    QVERIFY(out == inMemory.out);
    QVERIFY(out.endsWith("</span>\n"));
}

void TestCli::decodes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("kind");
    // Chosen to be hard to restore: signs that are special in HTML, a CR LF, letters of two bytes
    // and an emoji with a skin tone, two code points that make one character. It has to stay the
    // last argument in each row, because the test takes the expected text from there.
    const QString text = QStringLiteral("Привет, <мир> & \"you\"\r\nline 2 \U0001F44D\U0001F3FD");
    QTest::newRow("default") << QStringList{text} << QByteArray("html-dq tag=span");
    QTest::newRow("escaped, merged, three stops in oklch")
        << QStringList{"--escape", "--merge", "0.05", "--stops", "#f00, #0f0 20%, #00f",
                       "--space",  "oklch",   text}
        << QByteArray("html-dq tag=span");
    QTest::newRow("bbcode, spaces skipped")
        << QStringList{"--code", "bbcode", "--skip-spaces", text} << QByteArray("bbcode");
    // A code squeezed to a length has fewer colours, yet its text must come back complete. The
    // stops are not compared for this row.
    QTest::newRow("ansi, fitted to a length")
        << QStringList{"--code", "ansi", "--max-length", "300", text} << QByteArray("ansi");
    QTest::newRow("ansi256") << QStringList{"--code", "ansi256", text} << QByteArray("ansi256");
    QTest::newRow("html-sq font") << QStringList{"--code", "html-sq",  "--tag",
                                                 "font",   "--escape", text}
                                  << QByteArray("html-sq tag=font");
    QTest::newRow("html-dq font, per character")
        << QStringList{"--tag", "font", text} << QByteArray("html-dq tag=font");
    // 17 characters: three even stops fall on characters 0, 8 and 16.
    QTest::newRow("three stops in oklch the longer way")
        << QStringList{"--code",
                       "bbcode",
                       "--stops",
                       "#f00, #0f0, #00f",
                       "--space",
                       "oklch",
                       "--hue",
                       "longer",
                       QStringLiteral("ABCDEFGHIJKLMNOPQ")}
        << QByteArray("bbcode");
}

void TestCli::decodes() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, kind);
    const Run encoded = runCode(args);
    QCOMPARE(encoded.status, 0);
    // The code goes in without a line end and -n is not given, so the exact comparison of the text
    // also shows that decoding adds no line break.
    const Run decoded = runCli({"--decode", "--stats"}, encoded.out);
    QCOMPARE(decoded.status, 0);
    QCOMPARE(decoded.out, args.constLast().toUtf8());
    QVERIFY2(decoded.err.startsWith("kind=" + kind + " runs="), decoded.err.constData());
    QVERIFY2(decoded.err.contains(" stops=#") && decoded.err.count('\n') == 1,
             decoded.err.constData());
    // The stops given back regenerate the colours of a per-character code.
    if (!args.contains("--merge") && !args.contains("--max-length") && kind != "ansi256") {
        // "stops=LIST[ space=S][ hue=H]", and no error: they are exact.
        QString stops =
            QString::fromUtf8(decoded.err.mid(decoded.err.indexOf("stops=") + 6)).trimmed();
        // An "error=" field would say that the stops only approximate the colours, and then the
        // code could not be rebuilt byte for byte.
        QVERIFY2(!stops.contains(QLatin1String("error=")), decoded.err.constData());
        // Builds a second command from the first: the old gradient options go out, those reported
        // by the decoder come in, and everything else, with the text at the end, stays.
        QStringList again = args;
        for (const char* option : {"--stops", "--space", "--hue"}) {
            // Removes the option together with the value behind it. A row without the option keeps
            // its default, so nothing is removed.
            const qsizetype at = again.indexOf(QLatin1String(option));
            if (at >= 0)
                again.remove(at, 2);
        }
        // The hue comes last in the line, so it is cut off first; after that the space, if any, is
        // the tail and can be taken in the same way.
        for (const char* field : {" hue=", " space="}) {
            const qsizetype at = stops.indexOf(QLatin1String(field));
            if (at < 0)
                continue;
            // The value is put in front first and the option before it second, which leaves them
            // in the right order. From " hue=longer" this makes "--hue" and "longer": the leading
            // blank is skipped and the "=" chopped off.
            again.prepend(stops.mid(at + qsizetype(qstrlen(field))));
            again.prepend(QLatin1String("--") + QLatin1String(field + 1).chopped(1));
            stops.truncate(at);
        }
        again.prepend(stops);
        again.prepend("--stops");
        // Equal bytes prove more than equal stops would: each character gets its original colour
        // again, through the same spacing and rounding.
        QCOMPARE(runCode(again).out, encoded.out);
    }
}

void TestCli::decodeRejectsPlainText() {
    // The input has tags of both families but no colour in them, so tags alone must not make it
    // pass as gradient code.
    const Run run = runCli({"--decode"}, "just <b>text</b> and [b]more[/b]\n");
    QCOMPARE(run.status, int(huestrand::CliBadInput));
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("huestrand-cli: standard input is not gradient code"),
             run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
}

// Code longer than the chunks it is read in, with characters cut by the
// chunk edges: the text and figures of the whole code, and a fault past the
// first chunk named at its offset in the input.
void TestCli::decodeReadsLongCodeAsAStream() {
    QByteArray text;
    // Mixes characters of one, two and four bytes in an uneven rhythm, so chunk edges do not keep
    // falling on the same kind of place.
    for (int i = 0; text.size() < 200000; ++i)
        text += i % 3 ? "\xd0\x96" : (i % 7 ? "a" : "\xf0\x9f\x98\x80");
    const Run encoded = runCli({"--code", "html-dq"}, text);
    QCOMPARE(encoded.status, 0);
    // More than 3 MiB of code, so it cannot be read in fewer than four chunks of 1 MiB.
    QVERIFY(encoded.out.size() > 3 << 20);
    // Leading spaces, which are text, put a two-byte letter across the first
    // chunk's end (1 MiB).
    const qsizetype letter = encoded.out.lastIndexOf('\xd0', (1 << 20) - 1);
    // The padding moves the first byte of the letter to index 1048575, the last of the first
    // chunk, so that its second byte opens the next one.
    const QByteArray spaces((1 << 20) - 1 - letter, ' ');
    const QByteArray code = spaces + encoded.out;
    const Run decoded = runCli({"--decode", "--stats"}, code);
    QCOMPARE(decoded.status, 0);
    QCOMPARE(decoded.out, spaces + text);
    // Decoding the same bytes in one piece gives the reference figures; a run or a character
    // counted twice at a chunk edge would make them differ.
    const std::optional<huestrand::DecodeResult> whole = huestrand::DecodeGradientCode(code);
    QVERIFY(whole);
    QVERIFY2(decoded.err.contains(QStringLiteral(" runs=%1 clusters=%2 ")
                                      .arg(whole->runs.size())
                                      .arg(whole->clusters)
                                      .toUtf8()),
             decoded.err.constData());

    QByteArray broken = code;
    // Searching from 1.5 MiB puts the place inside the second chunk. The step of 2 goes past the
    // quote and bracket to the start of a character, so the inserted byte itself is the first
    // invalid one.
    const qsizetype at = broken.indexOf("\">", (3 << 20) / 2) + 2;
    broken.insert(at, '\xff');
    const Run refused = runCli({"--decode"}, broken);
    QCOMPARE(refused.status, int(huestrand::CliBadInput));
    // The offset has to count from the start of the whole input. One counted from the start of the
    // chunk would be smaller by 1 MiB.
    QVERIFY2(refused.err.contains(
                 QStringLiteral("not valid UTF-8 (byte 0xff at offset %1)").arg(at).toUtf8()),
             refused.err.constData());
}

void TestCli::manPageCoversEveryOption() {
    QFile page(QStringLiteral(HUESTRAND_MAN_PAGE));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // roff writes a dash as \-.
    const QByteArray man = page.readAll().replace("\\-", "-");
    const QByteArray help = runCli({"--help"}).out;
    // The same pattern as in helpShowsEachNewOption, so a change in the layout of the help has to
    // be followed in both places.
    static const QRegularExpression option(QStringLiteral("^(?:  -(\\w), |      )--([a-z-]+)"),
                                           QRegularExpression::MultilineOption);
    int options = 0;
    for (const QRegularExpressionMatch& m : option.globalMatch(QString::fromUtf8(help))) {
        const QByteArray name = "--" + m.captured(2).toUtf8();
        ++options;
        // Described under a heading line of its own.
        const QRegularExpression heading(
            QStringLiteral("^\\.TP\\n\\.B[IR]? .*%1\\b")
                .arg(QRegularExpression::escape(QString::fromUtf8(name))),
            QRegularExpression::MultilineOption);
        QVERIFY2(heading.match(QString::fromUtf8(man)).hasMatch(), name.constData());
        // Every option of its own shows an example.
        if (name != "--help" && name != "--version")
            QVERIFY2(man.contains("huestrand-cli " + name) || man.contains(" " + name + " "),
                     name.constData());
    }
    // Help and version are counted here as well, so the number has to match the full list without
    // the subtraction made in helpShowsEachNewOption.
    QCOMPARE(options, huestrand::CliOptionNames().filter(QLatin1String("--")).size());
}

void TestCli::fastUtf8CheckAgreesWithOurs() {
    // Standard input is checked by Qt's validator and only then searched for
    // the offset; both must draw the line in the same place.
    QRandomGenerator random(1);
    // Valid sequences stand beside overlong, cut and forbidden ones. Joined at random they also
    // form new cases: a lone lead byte becomes valid when the right continuation byte happens to
    // follow it.
    static const char* const pieces[] = {"a",
                                         "\x7f",
                                         "\xc2\x80",
                                         "\xdf\xbf",
                                         "\xe0\xa0\x80",
                                         "\xed\x9f\xbf",
                                         "\xed\xa0\x80",
                                         "\xef\xbf\xbf",
                                         "\xf0\x90\x80\x80",
                                         "\xf4\x8f\xbf\xbf",
                                         "\xf4\x90\x80\x80",
                                         "\xc0\xaf",
                                         "\xc1\xbf",
                                         "\xe0\x9f\xbf",
                                         "\xf0\x8f\xbf\xbf",
                                         "\xf5",
                                         "\xff",
                                         "\x80",
                                         "\xc2",
                                         "\xe2\x82",
                                         "\xef\xbb\xbf"};
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        // The upper bound is exclusive, so each string is made of one to five pieces.
        for (int i = random.bounded(1, 6); i > 0; --i)
            bytes += pieces[random.bounded(int(std::size(pieces)))];
        // Our function returns a negative number for valid text and an offset otherwise. If the
        // two disagreed, input could be refused without an offset to name, or accepted while
        // broken.
        QCOMPARE(QByteArrayView(bytes).isValidUtf8(), huestrand::FindInvalidUtf8(bytes) < 0);
    }
}

// No GUI application is created, so the suite runs without a display. The moc output has to be
// included after it because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
