// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/CodeWriter.h"
#include "markup/DecodeCode.h"
#include "markup/RunShape.h"

#include "DecodedRuns.h"

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

namespace {

// Writes code from random text, colours and styles, reads it back with DecodeGradientCode and
// checks the text, the kind and the styles against what went in. The table of cases feeds two of
// the tests: a data function puts the index of a case in each row, and the test looks the case up
// by it. Where a kind gives every run its own colour, the stops read back must also write the same
// bytes; palette kinds are excused from that. Further tests cover compact code, the styles of the
// other kinds and code written by hand.
struct KindCase {
    CodeKind kind;
    DecodedKind decoded;
    bool exactColors; // every run in its own colour, not a palette's
    CodeStyles shown; // the styles the kind can show
};
// The fields go by position: bold, italic, underline, strike. Discord's {true, false, true, false}
// in the table below therefore means bold and underline.
constexpr CodeStyles kAll{true, true, true, true};
// Rows refer to a case by its place here, and roundTrip seeds its generator from the same index,
// so a case put in the middle gives those after it other random texts.
const KindCase kCases[] = {
    {CodeKind::McHex, DecodedKind::McHex, true, kAll},
    {CodeKind::McSection, DecodedKind::McSection, true, kAll},
    {CodeKind::McAmpersand, DecodedKind::McAmpersand, true, kAll},
    {CodeKind::MiniMessage, DecodedKind::MiniMessage, true, kAll},
    {CodeKind::McJson, DecodedKind::McJson, true, kAll},
    {CodeKind::Discord, DecodedKind::Discord, false, CodeStyles{true, false, true, false}},
    {CodeKind::Irc, DecodedKind::Irc, false, kAll},
    {CodeKind::Latex, DecodedKind::Latex, true, kAll},
    {CodeKind::Pango, DecodedKind::Pango, true, kAll},
};

// Clusters that test every kind's escaping and line handling.
QByteArray randomText(QRandomGenerator& random) {
    // An entry can hold several clusters: the one of backticks and a zero-width joiner makes
    // three, as the joiner stays with the backtick before it.
    static const char* const pool[] = {
        "a",        "Z",           " ", "\t",        "\n",
        "\r\n",     "<",           ">", "&",         "\"",
        "'",        "\\",          "{", "}",         "[",
        "]",        "*",           "%", "_",         "#",
        "^",        "~",           "$", "|",         ",",
        "1",        "x",           "§", "/",         "``\xE2\x80\x8D`",
        ":",        "Я",           "ё", "e\xCC\x81", "\xF0\x9F\x91\x8D",
        "\xC2\xA0", "\xE4\xB8\xAD"};
    QByteArray text;
    // The count is drawn once, before the loop: bounded(30) gives 0 to 29, so the text has 2 to 31
    // entries.
    for (int i = 0, n = 2 + random.bounded(30); i < n; ++i)
        text += pool[random.bounded(int(std::size(pool)))];
    return text;
}

// A style the kind can't show stays off without drawing a number, because && stops at its left
// side. Braces evaluate from left to right, so one seed gives the same styles with any compiler.
CodeStyles randomStyles(QRandomGenerator& random, CodeStyles shown) {
    return CodeStyles{shown.bold && random.bounded(2) == 1, shown.italic && random.bounded(2) == 1,
                      shown.underline && random.bounded(2) == 1,
                      shown.strike && random.bounded(2) == 1};
}

} // namespace

class TestDecodeTargets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void commandLinesLineEndIsText_data();
    void commandLinesLineEndIsText();
    void compactReadsItsStops();
    void todaysKindsTellTheirStyles_data();
    void todaysKindsTellTheirStyles();
    void otherCodeIsNotTaken_data();
    void otherCodeIsNotTaken();
    void colourWithoutTextMakesNoRun_data();
    void colourWithoutTextMakesNoRun();
};

void TestDecodeTargets::roundTrip_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(CodeKindName(kCases[i].kind).toLatin1().constData()) << i;
}

void TestDecodeTargets::roundTrip() {
    QFETCH(int, index);
    const KindCase& c = kCases[index];
    // A seed for each case keeps its texts the same when a row is run alone.
    QRandomGenerator random(quint32(index) + 100);
    for (int round = 0; round < 300; ++round) {
        const QByteArray text = randomText(random);
        const Gradient gradient = Gradient::TwoColor(ColorValue(random.generate() & 0xFFFFFF),
                                                     ColorValue(random.generate() & 0xFFFFFF));
        CodeOptions options;
        options.kind = c.kind;
        // Only styles the kind can show may be asked for, because the styles read back are
        // compared with these as a whole.
        options.styles = randomStyles(random, c.shown);
        options.skipSpaces = random.bounded(3) == 0;
        if (random.bounded(3) == 0)
            options.merge = 0.05;
        const CodeResult written = MakeCode(text, gradient, options);
        QCOMPARE(written.status, CodeWriter::Status::Ok);
        if (written.code.isEmpty())
            continue; // fewer than two characters take a colour
        QString error;
        const std::optional<DecodeResult> decoded = DecodeGradientCode(written.code, &error);
        // On failure QVERIFY2 returns from the function, so the lines below never dereference an
        // empty result. Percent-encoding keeps control and invisible characters legible in the
        // message.
        QVERIFY2(decoded,
                 qPrintable(QStringLiteral("%1 on %2")
                                .arg(error, QString::fromUtf8(written.code.toPercentEncoding()))));
        QCOMPARE(decoded->text, text);
        QCOMPARE(int(decoded->kind), int(c.decoded));
        QCOMPARE(decoded->styles, options.styles);
        if (options.skipSpaces || text.endsWith('\n'))
            continue; // white space between runs, or a final line end, may read as uncoloured
        // The stops read back write the same code again.
        const CodeResult rewritten = MakeCode(decoded->text, StopsForDecoded(*decoded), options);
        // Merged runs' colours, and a palette's, need not lie on a gradient.
        if (!options.merge && c.exactColors)
            QCOMPARE(rewritten.code, written.code);
    }
}

void TestDecodeTargets::commandLinesLineEndIsText_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(CodeKindName(kCases[i].kind).toLatin1().constData()) << i;
}

void TestDecodeTargets::commandLinesLineEndIsText() {
    QFETCH(int, index);
    CodeOptions options;
    options.kind = kCases[index].kind;
    // Eight characters make seven steps, so blue climbs by 252 / 7 = 36 from one to the next.
    const Gradient gradient = Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 252));
    const QByteArray code = MakeCode("Hi there", gradient, options).code;
    for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n")}) {
        const std::optional<DecodeResult> decoded = DecodeGradientCode(code + lineEnd);
        QVERIFY(decoded);
        QCOMPARE(decoded->text, "Hi there" + lineEnd);
        QCOMPARE(int(decoded->kind), int(kCases[index].decoded));
        QCOMPARE(decoded->clusters, qsizetype(8)); // the line end takes no colour
        // The writer gets the text without its line end here; decoded->text includes it and would
        // bring in a ninth cluster.
        if (kCases[index].exactColors)
            QCOMPARE(MakeCode("Hi there", StopsForDecoded(*decoded), options).code, code);
    }
}

void TestDecodeTargets::compactReadsItsStops() {
    CodeOptions options;
    options.kind = CodeKind::MiniMessage;
    options.compact = true;
    options.styles.italic = true;
    Gradient gradient;
    gradient.stops = {{RgbColor(255, 85, 85), std::nullopt},
                      {RgbColor(85, 85, 255), std::nullopt},
                      {RgbColor(0, 0, 0), std::nullopt}};
    // In MiniMessage < opens a tag and the backslash escapes, so this text comes back only if both
    // are written and read as plain characters.
    const QByteArray code = MakeCode("a<b\\c d", gradient, options).code;
    const std::optional<DecodeResult> decoded = DecodeGradientCode(code);
    QVERIFY(decoded);
    QCOMPARE(decoded->text, QByteArray("a<b\\c d"));
    QCOMPARE(int(decoded->kind), int(DecodedKind::MiniMessage));
    QVERIFY(decoded->styles.italic && !decoded->styles.bold);
    // The stops must return as given, in number and value: 255, 85, 85 reads as #ff5555, and no
    // position is added.
    QCOMPARE(FormatStops(StopsForDecoded(*decoded)), QStringLiteral("#ff5555, #5555ff, #000000"));
    QCOMPARE(MakeCode(decoded->text, StopsForDecoded(*decoded), options).code, code);
}

void TestDecodeTargets::todaysKindsTellTheirStyles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tag");
    for (const CodeKind kind :
         {CodeKind::HtmlDoubleQuoted, CodeKind::HtmlSingleQuoted, CodeKind::HtmlUnquoted,
          CodeKind::BBCode, CodeKind::Ansi, CodeKind::Ansi256}) {
        // Three HTML kinds with two tags and three other kinds with one tag make nine rows.
        for (const TagKind tag : {TagKind::SpanTag, TagKind::FontTag}) {
            if (tag == TagKind::FontTag &&
                (kind == CodeKind::BBCode || kind == CodeKind::Ansi || kind == CodeKind::Ansi256))
                continue;
            const QByteArray name =
                CodeKindName(kind).toLatin1() + (tag == TagKind::FontTag ? " font" : "");
            QTest::newRow(name.constData()) << int(kind) << int(tag);
        }
    }
}

void TestDecodeTargets::todaysKindsTellTheirStyles() {
    QFETCH(int, kind);
    QFETCH(int, tag);
    QRandomGenerator random(quint32(kind * 2 + tag));
    for (int round = 0; round < 100; ++round) {
        CodeOptions options;
        options.kind = CodeKind(kind);
        options.tag = TagKind(tag);
        options.styles = randomStyles(random, kAll);
        options.skipSpaces = random.bounded(3) == 0;
        // The space and the line break are what skipSpaces acts on; with a text of letters alone
        // both settings would be the same test.
        const QByteArray text = "Hello there\nsecond line";
        const QByteArray code =
            MakeCode(text, Gradient::TwoColor(RgbColor(200, 0, 0), RgbColor(0, 0, 200)), options)
                .code;
        const std::optional<DecodeResult> decoded = DecodeGradientCode(code);
        QVERIFY(decoded);
        QCOMPARE(decoded->text, text);
        QCOMPARE(decoded->styles, options.styles);
    }
}

void TestDecodeTargets::otherCodeIsNotTaken_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("kind");
    // Code of the older kinds still reads as it did.
    QTest::newRow("ansi 16 colours")
        << QByteArray("\x1b[31mab\x1b[39m") << int(DecodedKind::Ansi256);
    QTest::newRow("a fence round ansi")
        << QByteArray("```\n\x1b[31mab\n```") << int(DecodedKind::Ansi256);
    QTest::newRow("html") << QByteArray("<font color=red>a</font>b") << int(DecodedKind::Html);
    // 123456 is also a valid row of six hex digits, so the reference begins just like the colour
    // code &#rrggbb. The row expects the font tag to decide.
    QTest::newRow("html with a reference like a game colour")
        << QByteArray("&#123456;<font color=red>x</font>") << int(DecodedKind::Html);
    // The b tag is never closed and stands outside the colour's tag; it must not count as a style.
    QTest::newRow("bold pasted, not ours")
        << QByteArray("<b><font color=red>a</font>b") << int(DecodedKind::Html);
    // SGR 1 is bold and 31 is red, here in one sequence. The row expects the colour to be read and
    // no style to be told.
    QTest::newRow("bold in the colour's own code")
        << QByteArray("\x1b[1;31mab\x1b[0m") << int(DecodedKind::Ansi256);
    QTest::newRow("bbcode") << QByteArray("[color=#ff0000]a[/color]") << int(DecodedKind::BBCode);
}

void TestDecodeTargets::otherCodeIsNotTaken() {
    QFETCH(QByteArray, code);
    QFETCH(int, kind);
    const std::optional<DecodeResult> decoded = DecodeGradientCode(code);
    QVERIFY(decoded);
    QCOMPARE(int(decoded->kind), kind);
    QVERIFY(!decoded->styles.any()); // styles are told only of code shaped as ours
}

// A colour code that no text follows colours nothing: it makes no run.
void TestDecodeTargets::colourWithoutTextMakesNoRun_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("runs");
    // With no text there may be nothing to decode at all; the test accepts an empty result for
    // this row because it expects no runs.
    QTest::newRow("mc-hex alone") << QByteArray("&#ff0000") << QByteArray() << QStringList();
    // The second colour replaces the first before any text comes, so ff0000 must leave no trace in
    // the runs.
    QTest::newRow("mc-hex twice") << QByteArray("&#ff0000&#00ff00ab") << QByteArray("ab")
                                  << QStringList{"00ff00:ab"};
    // After the x each digit has a section sign of its own: f f 0 0 0 0 gives ff0000 for the a.
    // The 0000ff at the end has no text to colour.
    QTest::newRow("mc-section at the end")
        << QStringLiteral("\u00a7x\u00a7f\u00a7f\u00a70\u00a70\u00a70\u00a70a"
                          "\u00a7x\u00a70\u00a70\u00a70\u00a70\u00a7f\u00a7f")
               .toUtf8()
        << QByteArray("a") << QStringList{"ff0000:a"};
}

void TestDecodeTargets::colourWithoutTextMakesNoRun() {
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, runs);
    const std::optional<DecodeResult> decoded = DecodeGradientCode(code);
    // Refusing the code is right only where no run is expected; a row with runs fails here if
    // nothing could be read.
    if (!decoded) {
        QVERIFY(runs.isEmpty());
        return;
    }
    QCOMPARE(decoded->text, text);
    QCOMPARE(runsOf(*decoded), runs);
}

// This main starts a QCoreApplication, so no display is needed. The moc file is included after it
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDecodeTargets)
#include "tst_decodetargets.moc"
