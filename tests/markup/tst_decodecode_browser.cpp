// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pasted code read the way a browser, a forum or a terminal shows it:
// character references checked against Python's html.unescape, markup inside
// colour tags, the one rule for cut-off tags, and the browser's choices
// where markup says a thing twice.
#include "color/WebColor.h"
#include "markup/DecodeCode.h"
#include "unicode/Utf8.h"

#include "DecodedRuns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

using namespace huestrand;

namespace {

// Python's reference, made to keep the code points that a browser keeps
// (html.unescape drops controls and noncharacters; a browser reports them as
// parse errors and shows them). "all" adds every HTML5 name to the inputs.
constexpr char kUnescape[] = R"(
import html, html.entities, json, sys
html._invalid_codepoints.clear()
inputs = json.load(sys.stdin)
if sys.argv[1] == "all":
    inputs += ["&" + name for name in html.entities.html5]
json.dump([inputs, [html.unescape(s) for s in inputs]], sys.stdout)
)";

// The inputs and what Python makes of each, or nothing when there is no
// python3.
std::optional<std::pair<QStringList, QStringList>> unescapedByPython(const QStringList& inputs,
                                                                     const char* mode) {
    // An empty path means no python3 was found. It becomes nullopt, which lets the caller skip the
    // test instead of failing it.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return std::nullopt;
    QProcess process;
    // The script travels as the argument of -c, so mode reaches it as sys.argv[1].
    process.start(
        python, {QStringLiteral("-c"), QString::fromLatin1(kUnescape), QString::fromLatin1(mode)});
    // json.load reads standard input to its end, so the write channel has to be closed after the
    // write. Without that Python would keep waiting for more and the run would end in the timeout
    // below.
    process.write(QJsonDocument(QJsonArray::fromStringList(inputs)).toJson());
    process.closeWriteChannel();
    // A python3 that exists but does not finish within 60 seconds, or exits with an error, aborts
    // the whole test program. Only a missing python3 counts as a reason to skip.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("python3 failed: %s", process.readAllStandardError().constData());
    // The output is a two-element array: the inputs, then their unescaped forms in the same order.
    // The inputs come back too because in "all" mode the script adds names that the caller never
    // had. json.dump escapes non-ASCII characters by default, so the encoding of Python's standard
    // output does not matter.
    const QJsonArray both = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    return std::make_pair(both.at(0).toVariant().toStringList(),
                          both.at(1).toVariant().toStringList());
}

// Random text from pieces of references: names whole and cut, numbers in
// and out of range, surrogates, windows-1252 numbers, missing ';'.
QString randomReferences(QRandomGenerator& random) {
    // The pieces are joined with nothing between them, so fragments also combine into new
    // references: "&#", "9" and ";" make "&#9;", and "&lt" before "x" tests a name without ';'
    // that runs into a letter. No piece holds '<', which would start markup once the text stands
    // inside a tag.
    static const char* const kPieces[] = {"&",
                                          "&amp",
                                          "&amp;",
                                          "&lt",
                                          "&gt;",
                                          "&not",
                                          "&notin;",
                                          "&notit;",
                                          "&copy",
                                          "&nGt;",
                                          "&hellip;",
                                          "&frac12",
                                          "&eacute;",
                                          "&Eacute",
                                          "&ampx",
                                          "&AMP",
                                          "&apos;",
                                          "&nbsp;",
                                          "&zwj;",
                                          "&bogus;",
                                          "&#",
                                          "&#x",
                                          "&#;",
                                          "&#x;",
                                          "&#0;",
                                          "&#65",
                                          "&#x41;",
                                          "&#X1F600",
                                          "&#xD800;",
                                          "&#xdfff",
                                          "&#55296;",
                                          "&#x110000;",
                                          "&#99999999999;",
                                          "&#128;",
                                          "&#x81;",
                                          "&#x9F",
                                          "&#13;",
                                          "&#x1;",
                                          "&#xFFFE;",
                                          "&CounterClockwiseContourIntegral;",
                                          "&CounterClockwiseContourIntegra",
                                          "a",
                                          "Z",
                                          "9",
                                          ";",
                                          "#",
                                          "x",
                                          " ",
                                          "\xc3\xa9"};
    QString text;
    // The upper bound is exclusive, so a text has 1 to 11 pieces.
    const int pieces = random.bounded(1, 12);
    for (int i = 0; i < pieces; ++i)
        text += QString::fromUtf8(kPieces[random.bounded(int(std::size(kPieces)))]);
    return text;
}

// The text goes in unescaped, since its references are what is being tested. The tags add nothing
// to the decoded text, so the result can be compared directly with Python's reading of the bare
// text.
QByteArray inColorTag(const QString& text) {
    return "<font color=\"red\" title=x>" + text.toUtf8() + "</font>";
}

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, which fills the table of rows. The test then runs once per row and fetches the columns by
// name, so the names in addColumn and QFETCH must match.
class TestDecodeCodeBrowser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void referencesAsPythonReadsThem_data();
    void referencesAsPythonReadsThem();
    void readsAsShown_data();
    void readsAsShown();
    void cutOffColourTags_data();
    void cutOffColourTags();
    void emptyColourTagGivesItsColour();
};

void TestDecodeCodeBrowser::referencesAsPythonReadsThem_data() {
    // The mode is also the argument handed to the Python script, where "all" is the value it tests
    // for.
    QTest::addColumn<QString>("mode");
    QTest::newRow("every HTML5 name") << "all";
    QTest::newRow("random pieces") << "random";
}

void TestDecodeCodeBrowser::referencesAsPythonReadsThem() {
    QFETCH(QString, mode);
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(20261225);
    QStringList inputs;
    // In "all" mode the condition is false from the start. An empty list is sent, and the script
    // fills it with the names.
    for (int i = 0; mode == QLatin1String("random") && i < 3000; ++i)
        inputs << randomReferences(random);
    const auto python = unescapedByPython(inputs, qPrintable(mode));
    if (!python)
        QSKIP("python3 is not installed");
    const auto& [sent, expected] = *python;
    // Guards against a short or empty answer, with which the loop below would pass having compared
    // little or nothing.
    QVERIFY(sent.size() > 2000);
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const std::optional<DecodeResult> r = DecodeGradientCode(inColorTag(sent[i]));
        QVERIFY(r);
        // This has to come before the comparison. QString::fromUtf8 turns invalid bytes into
        // U+FFFD, which is also the right answer for references such as "&#xD800;", so broken
        // output could otherwise pass as correct.
        QVERIFY2(FindInvalidUtf8(r->text) < 0, qPrintable(sent[i]));
        QCOMPARE(QString::fromUtf8(r->text), expected[i]);
    }
}

void TestDecodeCodeBrowser::readsAsShown_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("text");
    // Each run is written as six hex digits, a colon and the run's text. Text without a colour
    // shows up in the text column only.
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("html markup inside colour tags")
        << QByteArray("<font color=\"#ff0000\"><b>H</b></font><font color=\"#0000ff\">i</font>")
        << QByteArray("Hi") << QStringList{"ff0000:H", "0000ff:i"};
    QTest::newRow("br inside a span") << QByteArray("<span style=\"color:#ff0000\">a<br>b</span>")
                                      << QByteArray("a\nb") << QStringList{"ff0000:a\nb"};
    QTest::newRow("bbcode markup inside colour tags")
        << QByteArray("[color=#ff0000][b]H[/b][/color][color=#0000ff]i[/color]") << QByteArray("Hi")
        << QStringList{"ff0000:H", "0000ff:i"};
    QTest::newRow("references beside the five in our own code")
        << QByteArray("<span style=\"color:#ff0000\">&copy;</span><span "
                      "style=\"color:#00ff00\">&lt;</span><span style=\"color:#0000ff\">&nbsp;"
                      "</span>")
        << QByteArray("\xc2\xa9<\xc2\xa0")
        << QStringList{"ff0000:\xc2\xa9", "00ff00:<", "0000ff:\xc2\xa0"};
    // The '/' does not close the span, so "a" is red. The later </span> closes it, which leaves
    // "b" without a colour.
    QTest::newRow("a span closed by / is still open")
        << QByteArray("<span style=\"color:#ff0000\"/>a</span>b") << QByteArray("ab")
        << QStringList{"ff0000:a"};
    QTest::newRow("of two styles the first counts")
        << QByteArray("<span style=\"color:#ff0000\" style=\"color:#0000ff\">a</span>")
        << QByteArray("a") << QStringList{"ff0000:a"};
    QTest::newRow("of two colour attributes the first counts")
        << QByteArray("<font color=#ff0000 color=#0000ff>a</font>") << QByteArray("a")
        << QStringList{"ff0000:a"};
    // Seventy "1" parameters come before the colour, so 38;2;1;2;3 begins at parameter 71 and a
    // list cut at 64 would lose it. The components 1, 2, 3 give 010203.
    QTest::newRow("an SGR list past 64 parameters keeps its later colours")
        << QByteArray("\x1b[" + QByteArray("1;").repeated(70) + "38;2;1;2;3ma\x1b[0m")
        << QByteArray("a") << QStringList{"010203:a"};
    // The broken opening tag stays in the text, CR included, and "a" gets no colour. The [/color]
    // left without a partner is still dropped from the text.
    QTest::newRow("a bbcode tag broken by CR is text")
        << QByteArray("[color=#ff0000\r]a[/color][color=#0000ff]b[/color]")
        << QByteArray("[color=#ff0000\r]ab") << QStringList{"0000ff:b"};
    QTest::newRow("a bbcode tag broken by LF is text")
        << QByteArray("[color=#ff0000\n]a[/color][color=#0000ff]b[/color]")
        << QByteArray("[color=#ff0000\n]ab") << QStringList{"0000ff:b"};
    // The tag with the bad colour still counts as opened: the first [/color] closes it and not the
    // outer one, so "c" is red as well. The three runs stay separate although their colours are
    // equal.
    QTest::newRow("a bbcode colour that does not parse leaves the outer one")
        << QByteArray("[color=#ff0000]a[color=x]b[/color]c[/color]") << QByteArray("abc")
        << QStringList{"ff0000:a", "ff0000:b", "ff0000:c"};
    // The quote never closes, so everything from "<i" on is swallowed, the </font> included, and
    // decoding still succeeds. Colour tags cut off in the same way are errors, as cutOffColourTags
    // checks.
    QTest::newRow("a cut-off tag other than a colour takes the rest")
        << QByteArray("<font color=red>a</font>b<i title=\"x</font>") << QByteArray("ab")
        << QStringList{"ff0000:a"};
}

void TestDecodeCodeBrowser::readsAsShown() {
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, runs);
    QString error;
    const std::optional<DecodeResult> r = DecodeGradientCode(code, &error);
    QVERIFY2(r, qPrintable(error));
    QCOMPARE(r->text, text);
    QCOMPARE(runsOf(*r), runs);
}

// However much follows, a colour tag that does not close is an error.
void TestDecodeCodeBrowser::cutOffColourTags_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("message");
    // The expected message is the same for all three lengths, because the offset in it is where
    // the unclosed tag starts, counted from 0. "<font color=red>a</font>" takes 16 + 1 + 7 = 24
    // bytes and "[color=red]a[/color]" takes 11 + 1 + 8 = 20.
    for (const int after : {10, 5000, 100000}) {
        QTest::addRow("span, %d bytes after", after)
            << "<font color=red>a</font><span " + QByteArray(after, 'x')
            << "незакрытый тег с байта 24";
        // Here the quote is left open too, and the filler is '<', so many possible tag starts
        // follow inside the unfinished value.
        QTest::addRow("quoted span, %d bytes after", after)
            << "<font color=red>a</font><span style=\"color:red " + QByteArray(after, '<')
            << "незакрытый тег с байта 24";
        QTest::addRow("bbcode, %d bytes after", after)
            << "[color=red]a[/color][color=#ff0000" + QByteArray(after, ' ')
            << "незакрытый тег [color] с байта 20";
    }
}

void TestDecodeCodeBrowser::cutOffColourTags() {
    QFETCH(QByteArray, code);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!DecodeGradientCode(code, &error));
    QCOMPARE(error, message);
}

void TestDecodeCodeBrowser::emptyColourTagGivesItsColour() {
    const std::optional<DecodeResult> r =
        DecodeGradientCode("<font color=\"#ff0000\"></font><font color=\"#00ff00\"></font>");
    QVERIFY(r);
    // Neither tag holds text, so there are no clusters to take colours from, yet decoding
    // succeeds.
    QCOMPARE(r->clusters, 0);
    const Gradient g = StopsForDecoded(*r);
    // The gradient still gets two stops, both in the colour of the first tag. The green of the
    // second tag does not appear.
    QCOMPARE(g.stops.size(), 2);
    QCOMPARE(hexOf(g.stops.front().color), QStringLiteral("ff0000"));
    QCOMPARE(hexOf(g.stops.back().color), QStringLiteral("ff0000"));
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDecodeCodeBrowser)
#include "tst_decodecode_browser.moc"
