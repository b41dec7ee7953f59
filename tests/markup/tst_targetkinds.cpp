// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Oklab.h"
#include "markup/CodeWriter.h"
#include "markup/RunShape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace huestrand;

namespace {

// Listed by hand: a kind that is not added here gets no rows in everyKindTakesEveryOption.
const CodeKind kNewKinds[] = {CodeKind::McHex,       CodeKind::McSection, CodeKind::McAmpersand,
                              CodeKind::MiniMessage, CodeKind::McJson,    CodeKind::Discord,
                              CodeKind::Irc,         CodeKind::Latex,     CodeKind::Pango};

// "biusx": bold, italic, underline, strike, each letter present or not.
CodeStyles stylesOf(const QString& letters) {
    // The values are given by position, so their order must stay that of the fields in CodeStyles:
    // bold, italic, underline, strike. Letters other than these four are ignored.
    return CodeStyles{letters.contains(QLatin1Char('b')), letters.contains(QLatin1Char('i')),
                      letters.contains(QLatin1Char('u')), letters.contains(QLatin1Char('s'))};
}

// The kind argument replaces whatever kind the options carry; the caller's own options keep
// theirs, since this is a copy.
CodeResult write(CodeKind kind, const QByteArray& text, const Gradient& gradient,
                 CodeOptions options = {}) {
    options.kind = kind;
    return MakeCode(text, gradient, options);
}

// Counts whole code points, not UTF-16 units: a thumbs-up emoji is 1 here, though QString::size()
// would give 2. Length limits and the writer's statistics are checked in this unit.
qsizetype codePoints(const QByteArray& code) {
    return QString::fromUtf8(code).toUcs4().size();
}

// Over two characters this gives #ff0000 and #0000ff; over three, the middle one is #80007f. The
// expected bytes below rest on these values.
const Gradient kRedToBlue = Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255));

// The colours the chat's blocks and IRC show, as their documentation lists them.
const ColorValue kChatColors[] = {RgbColor(0x4f, 0x54, 0x5c), RgbColor(0xdc, 0x32, 0x2f),
                                  RgbColor(0x85, 0x99, 0x00), RgbColor(0xb5, 0x89, 0x00),
                                  RgbColor(0x26, 0x8b, 0xd2), RgbColor(0xd3, 0x36, 0x82),
                                  RgbColor(0x2a, 0xa1, 0x98), RgbColor(0xff, 0xff, 0xff)};
// The position in the array is the number written after the colour control character, so the order
// matters: red is 4 and the blue nearest to pure blue is 12.
const ColorValue kIrcColors[] = {
    RgbColor(255, 255, 255), RgbColor(0, 0, 0),     RgbColor(0, 0, 127),
    RgbColor(0, 147, 0),     RgbColor(255, 0, 0),   RgbColor(127, 0, 0),
    RgbColor(156, 0, 156),   RgbColor(252, 127, 0), RgbColor(255, 255, 0),
    RgbColor(0, 252, 0),     RgbColor(0, 147, 147), RgbColor(0, 255, 255),
    RgbColor(0, 0, 252),     RgbColor(255, 0, 255), RgbColor(127, 127, 127),
    RgbColor(210, 210, 210)};

// Returns the index of the palette entry with the smallest DeltaEOK to the colour. The comparison
// is strict, so of two equally near entries the lower index wins.
template <std::size_t N> int nearestOf(const ColorValue (&palette)[N], Oklab lab) {
    int best = 0;
    for (int i = 1; i < int(N); ++i) {
        if (DeltaEOK(lab, OklabOf(palette[i])) < DeltaEOK(lab, OklabOf(palette[best])))
            best = i;
    }
    return best;
}

} // namespace

// Checks the code of each target kind in three ways: against bytes written out by hand, against
// rules worked out again in the test, and by giving it to the programs that read such code.
class TestTargetKinds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode points the writable standard locations at separate test folders, so a run does not
    // touch the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void exactBytes_data();
    void exactBytes();
    void paletteKindsShowTheNearestAndMerge_data();
    void paletteKindsShowTheNearestAndMerge();
    void everyKindTakesEveryOption_data();
    void everyKindTakesEveryOption();
    void templateWritesEachDigit();
    void usageErrors_data();
    void usageErrors();
    void compactForm();
    void jsonParsesInQtAndPython();
    void latexCompiles();
};

// Each row gives the full output for a tiny text in the red to blue gradient, so that a change of
// a single byte shows. Most texts have two or three characters, whose colours are easily told.
void TestTargetKinds::exactBytes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    const auto row = [](const char* name, CodeKind kind, const char* styles, const char* text,
                        const char* expected) {
        // A QByteArray made from a C string ends at its first NUL, so neither a text nor an
        // expected code in these rows can contain one.
        QTest::newRow(name) << int(kind) << QString::fromLatin1(styles) << QByteArray(text)
                            << QByteArray(expected);
    };
    row("mc-hex", CodeKind::McHex, "", "Hi", "&#ff0000H&#0000ffi");
    // A Minecraft colour code also clears the formatting before it, so the style codes come after
    // the colour and are repeated for each one.
    row("mc-hex bold strike", CodeKind::McHex, "bs", "Hi", "&#ff0000&l&mH&#0000ff&l&mi");
    row("mc-section all styles", CodeKind::McSection, "bius", "Hi",
        "\u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70\u00a7l\u00a7o\u00a7n\u00a7mH"
        "\u00a7x\u00a70\u00a70\u00a70\u00a70\u00a7f\u00a7f\u00a7l\u00a7o\u00a7n\u00a7mi");
    row("mc-ampersand", CodeKind::McAmpersand, "", "Hi", "&x&f&f&0&0&0&0H&x&0&0&0&0&f&fi");
    // Once the C++ escapes are undone, the middle reads \< for the text's own bracket and then
    // <#0000ff> as the next tag; the final backslash of the text comes out doubled.
    row("minimessage escapes", CodeKind::MiniMessage, "", "a<\\",
        "<#ff0000>a<#80007f>\\<<#0000ff>\\\\");
    // Unlike the section-sign codes, style tags here outlast a change of colour, so they are
    // opened once, in front of the first colour.
    row("minimessage all styles", CodeKind::MiniMessage, "bius", "Hi",
        "<b><i><u><st><#ff0000>H<#0000ff>i");
    // The array starts with an empty string because the game lets later elements inherit from the
    // first: without it, they would all take on the first character's properties.
    row("mc-json escapes", CodeKind::McJson, "", "\"\\\n",
        "[\"\",{\"text\":\"\\\"\",\"color\":\"#ff0000\"},{\"text\":\"\\\\\",\"color\":\"#80007f\"},"
        "{\"text\":\"\\n\",\"color\":\"#0000ff\"}]");
    // The same inheritance put to use: the empty first element becomes an object that holds the
    // styles, and the coloured elements need not repeat them.
    row("mc-json bold underline", CodeKind::McJson, "bu", "Hi",
        "[{\"text\":\"\",\"bold\":true,\"underlined\":true},{\"text\":\"H\",\"color\":\"#ff0000\"},"
        "{\"text\":\"i\",\"color\":\"#0000ff\"}]");
    row("discord", CodeKind::Discord, "", "Hi", "```ansi\n\x1b[31mH\x1b[34mi\n```");
    // Styles and colour share one escape sequence, 1 for bold and 4 for underline, and the whole
    // sequence is written anew at each colour.
    row("discord bold underline", CodeKind::Discord, "bu", "Hi",
        "```ansi\n\x1b[1;4;31mH\x1b[1;4;34mi\n```");
    // A chat ends the block at any three backticks: a joiner between two keeps it whole.
    row("discord backticks in the text", CodeKind::Discord, "", "a```b",
        "```ansi\n\x1b[31ma`\x1b[30m`\xe2\x80\x8d`\x1b[34mb\n```");
    // A joiner that already follows a backtick in the text is written twice, which keeps it
    // distinct from the single joiner put between backticks.
    row("discord joiner after a backtick", CodeKind::Discord, "", "`\xe2\x80\x8dz",
        "```ansi\n\x1b[31m`\xe2\x80\x8d\xe2\x80\x8d\x1b[34mz\n```");
    // The literals are split because a C++ hex escape takes in every hex digit after it: \x0304
    // would be read as one number and not as the control character followed by 04. The closing
    // \x0f resets the formatting.
    row("irc", CodeKind::Irc, "", "Hi",
        "\x03"
        "04H\x03"
        "12i\x0f");
    // IRC formatting ends with the line, as each line is a message of its own, so bold, italic and
    // colour are all set again after the break. The break still counts as a character of the
    // gradient, which makes b the third one and fully blue.
    row("irc styles again after a line break", CodeKind::Irc, "bi", "a\nb",
        "\x02\x1d\x03"
        "04a\n\x02\x1d\x03"
        "12b\x0f");
    // A comma right after the colour number could be read as the start of a background colour.
    // Bold switched on and off again stands between them and shows nothing. The digit 1 needs no
    // such guard, because the number before it already has its two digits.
    row("irc comma after a colour", CodeKind::Irc, "", ",1",
        "\x03"
        "04\x02\x02,\x03"
        "121\x0f");
    // The empty braces end the command name, so that a space following the tilde in a text would
    // not be swallowed.
    row("latex specials", CodeKind::Latex, "", "%~",
        "\\textcolor[HTML]{FF0000}{\\%}\\textcolor[HTML]{0000FF}{\\textasciitilde{}}");
    // A line break command in LaTeX looks ahead for a bracket and would take it as an optional
    // argument. The brace that closes the colour group right after the break stops that search, so
    // the bracket is printed.
    row("latex line break", CodeKind::Latex, "", "a\n[",
        "\\textcolor[HTML]{FF0000}{a}\\textcolor[HTML]{80007F}{\\\\\n}"
        "\\textcolor[HTML]{0000FF}{[}");
    // Bold and italic wrap the whole code once, while underline and strike are set inside each
    // colour group.
    row("latex all styles", CodeKind::Latex, "bius", "Hi",
        "\\textbf{\\textit{\\textcolor[HTML]{FF0000}{\\underline{\\sout{H}}}"
        "\\textcolor[HTML]{0000FF}{\\underline{\\sout{i}}}}}");
    row("pango escapes", CodeKind::Pango, "", "<&",
        "<span foreground=\"#ff0000\">&lt;</span><span foreground=\"#0000ff\">&amp;</span>");
    row("pango all styles", CodeKind::Pango, "bius", "Hi",
        "<span foreground=\"#ff0000\" weight=\"bold\" style=\"italic\" underline=\"single\" "
        "strikethrough=\"true\">H</span><span foreground=\"#0000ff\" weight=\"bold\" "
        "style=\"italic\" underline=\"single\" strikethrough=\"true\">i</span>");
    // The underline sits inside each span because a line takes the colour of the element that
    // draws it: around the whole code it would have one colour and not follow the gradient.
    row("html bold underline", CodeKind::HtmlDoubleQuoted, "bu", "Hi",
        "<b><span style=\"color:#ff0000\"><u>H</u></span>"
        "<span style=\"color:#0000ff\"><u>i</u></span></b>");
    row("bbcode italic strike", CodeKind::BBCode, "is", "Hi",
        "[i][s][color=#ff0000]H[/color][color=#0000ff]i[/color][/s][/i]");
    // The reset comes before the line break and bold is set again after it, so no formatting is
    // left on across the end of a line.
    row("ansi bold set again after a line break", CodeKind::Ansi, "b", "a\nb",
        "\x1b[1m\x1b[38;2;255;0;0ma\x1b[0m\n\x1b[1m\x1b[38;2;0;0;255mb\x1b[0m");
}

void TestTargetKinds::exactBytes() {
    QFETCH(int, kind);
    QFETCH(QString, styles);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    CodeOptions options;
    options.styles = stylesOf(styles);
    const CodeResult result = write(CodeKind(kind), text, kRedToBlue, options);
    QCOMPARE(result.status, CodeWriter::Status::Ok);
    QCOMPARE(result.code, expected);
}

void TestTargetKinds::paletteKindsShowTheNearestAndMerge_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("discord") << int(CodeKind::Discord);
    QTest::newRow("irc") << int(CodeKind::Irc);
}

// Works out the whole expected code from the gradient sampler and the palette tables, without the
// writer, then compares the bytes, the number of runs and the largest colour error.
void TestTargetKinds::paletteKindsShowTheNearestAndMerge() {
    QFETCH(int, kind);
    const bool irc = CodeKind(kind) == CodeKind::Irc;
    QRandomGenerator random(17);
    for (int round = 0; round < 40; ++round) {
        const Gradient gradient = Gradient::TwoColor(ColorValue(random.generate() & 0xFFFFFF),
                                                     ColorValue(random.generate() & 0xFFFFFF));
        const QByteArray text(1 + random.bounded(60), 'x');
        CodeOptions options;
        // Asks for the colour error to be measured, which the comparison with maxError at the end
        // needs.
        options.measure = true;
        const CodeResult result = write(CodeKind(kind), text, gradient, options);
        // A single character leaves nothing to grade, and the result is empty code, without even
        // the block's opening line.
        if (text.size() < 2) {
            QVERIFY(result.code.isEmpty());
            continue;
        }
        // Each character's shown colour by the palette as documented.
        const GradientSampler sampler(gradient, text.size());
        QList<int> shown;
        double worst = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The palette entry is chosen by the rounded colour, but the error is measured from
            // the exact one. Using the same value for both would make the worst error differ from
            // the writer's.
            const ColorValue drawn = sampler.colorAt(i);
            const int shownIndex = irc ? nearestOf(kIrcColors, OklabOf(drawn))
                                       : nearestOf(kChatColors, OklabOf(drawn));
            const ColorValue palette = irc ? kIrcColors[shownIndex] : kChatColors[shownIndex];
            worst = std::max(worst, DeltaEOK(sampler.exactAt(i), OklabOf(palette)));
            // Only changes are recorded. A palette colour that comes back later gets a new entry,
            // so the list counts runs and not distinct colours: 4, 4, 13, 4 gives three entries.
            if (shown.isEmpty() || shown.back() != shownIndex)
                shown.append(shownIndex);
        }
        // One colour code for each change of the shown colour, no more.
        QByteArray expected = irc ? QByteArray() : QByteArray("```ansi\n");
        qsizetype at = 0;
        for (const int index : shown) {
            // Index 4 becomes 04 for IRC; for the chat, index 1 becomes the escape code 31, as the
            // eight block colours are numbered from 30.
            expected += irc ? QByteArray("\x03") + QByteArray::number(index).rightJustified(2, '0')
                            : QByteArray("\x1b[3") + QByteArray::number(index) + 'm';
            // Every character of the run follows its code.
            qsizetype runLength = 0;
            // Neighbouring entries of the list differ, so the run ends exactly where the next
            // entry begins, and the runs together cover the text once.
            while (at + runLength < text.size()) {
                const ColorValue drawn = sampler.colorAt(at + runLength);
                const int i = irc ? nearestOf(kIrcColors, OklabOf(drawn))
                                  : nearestOf(kChatColors, OklabOf(drawn));
                if (i != index)
                    break;
                ++runLength;
            }
            expected += text.mid(at, runLength);
            at += runLength;
        }
        expected += irc ? QByteArray("\x0f") : QByteArray("\n```");
        QCOMPARE(result.code, expected);
        QCOMPARE(result.status, CodeWriter::Status::Ok);
        // The statistics come from a CodeWriter run by hand. The lambda sets the kind on a copy,
        // because write() above did not change the options held here.
        CodeWriter writer(text, gradient, [&] {
            CodeOptions o = options;
            o.kind = CodeKind(kind);
            return o;
        }());
        while (!writer.atEnd())
            writer.nextChunk();
        QCOMPARE(writer.stats().runs, qsizetype(shown.size()));
        QVERIFY2(
            std::abs(writer.stats().maxError - worst) < 1e-9,
            qPrintable(QStringLiteral("%1 against %2").arg(writer.stats().maxError).arg(worst)));
    }
}

// Discord gets only bold and underline in its styled row: italic and strike are refused there, as
// usageErrors checks.
void TestTargetKinds::everyKindTakesEveryOption_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("styles");
    for (const CodeKind kind : kNewKinds) {
        const QByteArray name = CodeKindName(kind).toLatin1();
        QTest::newRow(name.constData()) << int(kind) << QString();
        QTest::newRow((name + " styled").constData())
            << int(kind) << QString::fromLatin1(kind == CodeKind::Discord ? "bu" : "bius");
    }
}

// Goes through combinations of options on one text and checks what must hold for any kind:
// success, respect for the length limit, and statistics that match the bytes written.
void TestTargetKinds::everyKindTakesEveryOption() {
    QFETCH(int, kind);
    QFETCH(QString, styles);
    QRandomGenerator random(kind);
    // Mixes a line break, characters that are special in one kind or another, and two-byte
    // Cyrillic letters, so that bytes and code points give different counts.
    const QByteArray text = "Hello, world\n<b> & \"{x}\" 100% \xd0\xaf\xd1\x91 \\ end";
    Gradient gradient;
    gradient.stops = {{RgbColor(255, 0, 0), std::nullopt},
                      {RgbColor(0, 200, 0), 30.0},
                      {RgbColor(0, 0, 255), std::nullopt}};
    gradient.space = ColorSpace::Oklch;
    // The low bits of the round pick the options: 1 skips spaces, 2 sets a merge tolerance and 4
    // adds a length limit. In 24 rounds each of the eight combinations comes up three times, with
    // new random values.
    for (int round = 0; round < 24; ++round) {
        CodeOptions options;
        options.styles = stylesOf(styles);
        options.skipSpaces = round & 1;
        if (round & 2)
            options.merge = 0.01 * random.bounded(10);
        options.measure = true;
        // Copied before any limit is set, so both the full code and the statistics further down
        // are those of the unlimited code.
        CodeOptions plain = options;
        plain.kind = CodeKind(kind);
        const CodeResult full = MakeCode(text, gradient, plain);
        QCOMPARE(full.status, CodeWriter::Status::Ok);
        if (round & 4) {
            // A limit between the shortest and the full length is met.
            const qsizetype limit = codePoints(full.code) * (30 + random.bounded(70)) / 100;
            options.maxLength = limit;
            const CodeResult fitted = write(CodeKind(kind), text, gradient, options);
            // When even the shortest code does not fit, the reported length must be above the
            // limit, and a second call with exactly that length must succeed. This shows the
            // figure to be one a user can really ask for.
            if (fitted.status == CodeWriter::Status::TooLong) {
                QVERIFY(fitted.shortestLength > limit);
                options.maxLength = fitted.shortestLength;
                const CodeResult shortest = write(CodeKind(kind), text, gradient, options);
                QCOMPARE(shortest.status, CodeWriter::Status::Ok);
                QVERIFY(codePoints(shortest.code) <= fitted.shortestLength);
            } else {
                QCOMPARE(fitted.status, CodeWriter::Status::Ok);
                QVERIFY2(
                    codePoints(fitted.code) <= limit,
                    qPrintable(QStringLiteral("%1 > %2").arg(codePoints(fitted.code)).arg(limit)));
            }
        }
        // --stats counts what was written.
        CodeWriter writer(text, gradient, plain);
        // The chunks joined must equal MakeCode's result, so the counts compared next belong to
        // the same bytes.
        QByteArray code;
        while (!writer.atEnd())
            code += writer.nextChunk();
        QCOMPARE(code, full.code);
        QCOMPARE(writer.stats().codePoints, codePoints(code));
        QCOMPARE(writer.stats().bytes, code.size());
        // Merging and fixed palettes move colours away from the gradient by design, so this bound
        // is only for codes that write each colour itself.
        if (!options.merge && CodeKind(kind) != CodeKind::Discord &&
            CodeKind(kind) != CodeKind::Irc)
            QVERIFY(writer.stats().maxError < 0.01); // a rounding error at most
    }
}

// The placeholder puts its argument in front of each of the six hex digits, so a template with the
// section sign must give the same bytes as the built-in section-sign kind.
void TestTargetKinds::templateWritesEachDigit() {
    CodeOptions options;
    options.kind = CodeKind::Template;
    options.templateText = QStringLiteral("\u00a7x{digits:\u00a7}{text}");
    CodeOptions section;
    section.kind = CodeKind::McSection;
    QCOMPARE(MakeCode("Hi!", kRedToBlue, options).code, MakeCode("Hi!", kRedToBlue, section).code);
    options.templateText = QStringLiteral("<{DIGITS:}|{digits:ab}>{text}");
    // For #ff0000, the empty argument in capitals gives FF0000, and the argument ab gives abf
    // twice and then ab0 four times.
    QCOMPARE(MakeCode("Hi", kRedToBlue, options).code,
             QByteArray("<FF0000|abfabfab0ab0ab0ab0>H<0000FF|ab0ab0ab0ab0abfabf>i"));
    options.templateText = QStringLiteral("{hex:x}{text}");
    // An argument on a placeholder that takes none is an error, and the message must quote the
    // placeholder as the user typed it.
    QVERIFY(MakeCode("Hi", kRedToBlue, options).error.contains(QLatin1String("{hex:x}")));
}

// The message column holds only a part of the error text, which the test looks for anywhere in the
// result's error.
void TestTargetKinds::usageErrors_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("styles");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("message");
    QTest::newRow("discord italic")
        << int(CodeKind::Discord) << "i" << false << "discord не показывает italic";
    QTest::newRow("discord strike")
        << int(CodeKind::Discord) << "s" << false << "discord не показывает strike";
    QTest::newRow("template bold")
        << int(CodeKind::Template) << "b" << false << "шаблон не показывает bold";
    QTest::newRow("compact html") << int(CodeKind::HtmlDoubleQuoted) << "" << true
                                  << "не у html-dq";
}

void TestTargetKinds::usageErrors() {
    QFETCH(int, kind);
    QFETCH(QString, styles);
    QFETCH(bool, compact);
    QFETCH(QString, message);
    CodeOptions options;
    options.kind = CodeKind(kind);
    // Set for every row, though only the template kind has a use for it: the template row must
    // fail for its style and not for want of a template.
    options.templateText = QStringLiteral("{text}");
    options.styles = stylesOf(styles);
    options.compact = compact;
    const CodeResult result = MakeCode("Hi", kRedToBlue, options);
    QCOMPARE(result.status, CodeWriter::Status::BadOptions);
    QVERIFY2(result.error.contains(message), qPrintable(result.error));
    QVERIFY(result.code.isEmpty());
}

// The compact form leaves the colouring to a single gradient tag that lists the colours, so the
// writer's task is to turn stops into evenly spaced colours, as the tag has no positions.
void TestTargetKinds::compactForm() {
    CodeOptions options;
    options.kind = CodeKind::MiniMessage;
    options.compact = true;
    options.styles.bold = true;
    Gradient even;
    even.stops = {{RgbColor(255, 0, 0), std::nullopt},
                  {RgbColor(0, 255, 0), 50.0},
                  {RgbColor(0, 0, 255), std::nullopt}};
    QCOMPARE(MakeCode("a<b", even, options).code,
             QByteArray("<b><gradient:#ff0000:#00ff00:#0000ff>a\\<b</gradient>"));
    // Uneven stops go on the even grid their positions fall on.
    Gradient uneven = even;
    // A stop at 25 needs a grid step of 25, so five colours at 0, 25, 50, 75 and 100. From green
    // at 25 to blue at 100, the point 50 is a third of the way, which gives #00aa55, and 75 is two
    // thirds, #0055aa.
    uneven.stops[1].position = 25.0;
    QCOMPARE(MakeCode("ab", uneven, options).code,
             QByteArray("<b><gradient:#ff0000:#00ff00:#00aa55:#0055aa:#0000ff>ab</gradient>"));
    // The whole code for the even gradient is 50 characters: 3 for the bold tag, 34 for the
    // gradient tag with its three colours, 2 of text and 11 for the closing tag. It has no shorter
    // form, so the full length is reported as the shortest.
    options.maxLength = 20;
    const CodeResult tooLong = MakeCode("ab", even, options);
    QCOMPARE(tooLong.status, CodeWriter::Status::TooLong);
    QCOMPARE(tooLong.shortestLength, qsizetype(50));
    QVERIFY(MakeCode("a", even, options).code.isEmpty());
}

// Builds random texts from characters that are awkward in JSON, parses the code and joins the
// pieces again: the text must come back unchanged, whatever the styles, skipping and merging.
void TestTargetKinds::jsonParsesInQtAndPython() {
    QRandomGenerator random(11);
    static const char* const pool[] = {"a",
                                       " ",
                                       "\"",
                                       "\\",
                                       "\n",
                                       "\t",
                                       "\x01",
                                       "\x1f",
                                       "\xd0\xaf",
                                       "\xf0\x9f\x91\x8d",
                                       "\xe2\x80\xa8",
                                       "/"};
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    for (int round = 0; round < 30; ++round) {
        QByteArray text;
        // At least two entries, because a single character gives empty code, which is not a JSON
        // document.
        for (int i = 0, n = 2 + random.bounded(40); i < n; ++i)
            text += pool[random.bounded(int(std::size(pool)))];
        CodeOptions options;
        options.kind = CodeKind::McJson;
        // The rounds cycle through no style, b, bi, biu and bius.
        options.styles = stylesOf(QStringLiteral("bius").left(round % 5));
        options.skipSpaces = round & 1;
        if (round & 2)
            options.merge = 0.05;
        const QByteArray code = MakeCode(text, kRedToBlue, options).code;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(code, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(doc.isArray());
        QString joined;
        const QJsonArray elements = doc.array();
        // Elements may be bare strings or objects with a text field, and both add to the joined
        // text. White space left uncoloured must turn up here too.
        for (const QJsonValue& v : elements)
            joined +=
                v.isString() ? v.toString() : v.toObject().value(QLatin1String("text")).toString();
        QCOMPARE(joined, QString::fromUtf8(text));
        // Without styles the first element is a bare string; toObject() then gives an empty object
        // and toBool() false, which agrees with bold being off.
        QCOMPARE(elements.first().toObject().value(QLatin1String("bold")).toBool(),
                 options.styles.bold);
        if (python.isEmpty())
            continue;
        // A second parser, strict about what RFC 8259 allows.
        QProcess p;
        // The script reads and writes raw bytes and does its own UTF-8 conversion, so neither the
        // locale nor newline translation can alter the text on its way.
        p.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import json,sys\n"
                                        "a=json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
                                        "sys.stdout.buffer.write(''.join(e if isinstance(e,str) "
                                        "else e['text'] for e in a).encode('utf-8'))")});
        p.write(code);
        // Python reads to the end of its input, so the channel must be closed: otherwise it would
        // wait for more until the timeout fails the test.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), text);
    }
    // Reported only after the loop, so that all 30 texts have been through Qt's parser even where
    // Python is missing.
    if (python.isEmpty())
        QSKIP("python3 is not installed: mc-json was checked by Qt's parser only");
}

// Puts many pieces of generated code into one document and has pdflatex compile it, which catches
// unbalanced braces and unescaped characters that a comparison of bytes could miss.
void TestTargetKinds::latexCompiles() {
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    if (pdflatex.isEmpty())
        QSKIP("pdflatex is not installed (texlive-latex-recommended): LaTeX output NOT compiled");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray body;
    // Besides LaTeX's special characters, the second line begins with a bracket and the third with
    // a star, both of which a line break command would otherwise take as its own.
    const QByteArray text = "Gradient \\ { } % & _ # ^ ~ $ < > | end\n[second] line\n*third";
    for (const char* styles : {"", "b", "i", "u", "s", "bius"}) {
        CodeOptions options;
        options.kind = CodeKind::Latex;
        options.styles = stylesOf(QString::fromLatin1(styles));
        for (const bool skip : {false, true}) {
            options.skipSpaces = skip;
            const CodeResult result = MakeCode(text, kRedToBlue, options);
            QCOMPARE(result.status, CodeWriter::Status::Ok);
            // The empty line makes each result a paragraph of its own.
            body += result.code + "\n\n";
        }
        // The options still skip spaces from the last pass of the inner loop, so this third result
        // per style set tests merging and skipping together.
        options.merge = 0.2;
        body += MakeCode(text, kRedToBlue, options).code + "\n\n";
    }
    QFile tex(dir.filePath(QStringLiteral("t.tex")));
    QVERIFY(tex.open(QIODevice::WriteOnly));
    // The preamble holds what the generated commands need: xcolor for the HTML colour model and
    // ulem for striking out, with normalem so that \emph stays italic. The T1 encoding lets the
    // characters <, > and | print as themselves.
    tex.write("\\documentclass{article}\n\\usepackage[T1]{fontenc}\n\\usepackage{xcolor}\n"
              "\\usepackage[normalem]{ulem}\n\\begin{document}\n" +
              body + "\\end{document}\n");
    // Closing flushes the file, which pdflatex must find complete when it starts.
    tex.close();
    QProcess p;
    // Run inside the temporary folder, pdflatex finds t.tex by its bare name and leaves its output
    // there, to be removed together with the folder.
    p.setWorkingDirectory(dir.path());
    // With these switches pdflatex does not stop to ask at the terminal, and the first error ends
    // it with a non-zero exit code.
    p.start(pdflatex, {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                       QStringLiteral("t.tex")});
    QVERIFY(p.waitForFinished(120000));
    const QByteArray log = p.readAllStandardOutput();
    // Only the end of the log is shown on failure, since the run halts at the first error and the
    // message stands near the end.
    QVERIFY2(p.exitCode() == 0, log.right(3000).constData());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("t.pdf"))));
}

QTEST_GUILESS_MAIN(TestTargetKinds)
#include "tst_targetkinds.moc"
