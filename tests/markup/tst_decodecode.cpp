// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Oklab.h"
#include "color/WebColor.h"
#include "color/Xterm256.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"
#include "unicode/GraphemeClusters.h"

#include "common/GradientChecks.h"
#include "DecodedRuns.h"

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

namespace {

// Random texts from pieces that stress the reader: markup characters and
// whole tags and entities as text, line breaks, spaces, Cyrillic, combining
// marks and emoji sequences.
QByteArray randomText(QRandomGenerator& random) {
    // Some pieces join when they meet: "\r" followed by "\n" is one cluster. Callers therefore
    // count clusters in the finished text, not pieces.
    static const char* const kPieces[] = {
        "a",
        "Z",
        "7",
        " ",
        "  ",
        "\t",
        "\r\n",
        "\n",
        "\r",
        "<",
        ">",
        "&",
        "\"",
        "'",
        "[",
        "]",
        ";",
        "#",
        "=",
        "/",
        "&amp;",
        "&lt;",
        "&#39;",
        "<b>",
        "[b]",
        "</font>",
        "[/color]",
        "[color=red]",
        "<span style=\"color:#ff0000\">",
        "\xd0\x96",
        "\xd1\x91\xd0\xbb\xd0\xba\xd0\xb0",
        "e\xcc\x81",
        "\xe4\xb8\xad",
        "\xf0\x9f\x98\x80",
        "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
        "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
        "\xf0\x9f\x87\xb7\xf0\x9f\x87\xba"};
    const int count = int(sizeof(kPieces) / sizeof(kPieces[0]));
    QByteArray text;
    // From 2 to 39 pieces, since the upper bound is not drawn.
    const int pieces = random.bounded(2, 40);
    for (int i = 0; i < pieces; ++i)
        text += kPieces[random.bounded(count)];
    return text;
}

ColorValue randomColor(QRandomGenerator& random) {
    return RgbColor(random.bounded(256), random.bounded(256), random.bounded(256));
}

// BB-code with one tag per character 'a', in the given colours.
QByteArray bbCodeOf(const std::vector<ColorValue>& colors) {
    // Writes a tag for each colour even where neighbours are equal, so the code decodes to as many
    // clusters as there are colours, and the index of a colour is the index of its character.
    QByteArray code;
    for (ColorValue c : colors)
        code += "[color=" + FormatWebColor(c).toLatin1() + "]a[/color]";
    return code;
}

// Expects one whole cluster. "\r\n" is a single cluster, so it is compared as a unit and never
// seen as two breaks.
bool isLineBreak(const QByteArray& cluster) {
    return cluster == "\n" || cluster == "\r\n" || cluster == "\r";
}

bool isBlank(const QByteArray& cluster) {
    return isLineBreak(cluster) || cluster == " " || cluster == "\t";
}

// Goes over the source once, so an ampersand it has written is not escaped again: the text "&lt;"
// becomes "&amp;lt;" and must come back as "&lt;". Bytes of longer characters pass through
// unchanged.
QByteArray escaped(const QByteArray& text) {
    QByteArray out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Writes text in runs of one to five characters as the writer's new forms
// do: terminal codes reset before each line break and at the end; HTML runs
// escaped; with skipSpaces, white space between the tags. Returns the code
// and appends the colour of each character drawn in one to colors.
QByteArray writeRuns(const QByteArray& text, const QString& form, bool skipSpaces,
                     QRandomGenerator& random, std::vector<ColorValue>& colors) {
    // The opening and middle tables run in parallel, with fonts at even places and spans at odd
    // ones, which lets the closing tag be picked by html % 2. Place 3 gives <span style='color:#,
    // then the hex, then '> and </span>. A new form must keep that order.
    static const char* const kOpen[] = {"<font color=\"#", "<span style=\"color:#",
                                        "<font color='#",  "<span style='color:#",
                                        "<font color=#",   "<span style=color:#"};
    static const char* const kMiddle[] = {"\">", "\">", "'>", "'>", ">", ">"};
    static const char* const kClose[] = {"</font>", "</span>"};
    // Drawn once for the whole text, so a code keeps to one tag and one quoting throughout.
    const int html = random.bounded(6);
    std::vector<QByteArray> clusters;
    GraphemeCursor cursor(text);
    // The cursor returns the byte length of the next cluster and 0 at the end. Splitting by
    // cluster keeps a run from ending inside a combined character.
    for (qsizetype at = 0, n; (n = cursor.next()) != 0; at += n)
        clusters.push_back(text.mid(at, n));
    const bool ansi = form.startsWith(QLatin1String("ansi"));
    QByteArray code;
    for (std::size_t i = 0; i < clusters.size();) {
        // Blank clusters go out between the tags and add no colour, just as the reader gives none
        // to text outside a run.
        if (skipSpaces && isBlank(clusters[i])) {
            code += clusters[i++];
            continue;
        }
        int n = random.bounded(1, 6);
        QByteArray run;
        std::vector<QByteArray> members;
        // A run also ends early at the end of the text or, with skipSpaces, before a blank. The
        // first cluster always qualifies here, because the test above took the blanks, so every
        // pass moves forward.
        for (; n > 0 && i < clusters.size() && !(skipSpaces && isBlank(clusters[i])); --n)
            members.push_back(clusters[i++]);
        ColorValue color = randomColor(random);
        QByteArray sgr;
        if (form == QLatin1String("ansi256")) {
            // Indices 16 to 255 leave out the sixteen basic colours. The random colour is replaced
            // by the palette's, which is what the reader will report for that index.
            const int index = random.bounded(16, 256);
            sgr = "\x1b[38;5;" + QByteArray::number(index) + 'm';
            color = Xterm256Color(index);
        } else {
            sgr = "\x1b[38;2;" + QByteArray::number(RedOf(color)) + ';' +
                  QByteArray::number(GreenOf(color)) + ';' + QByteArray::number(BlueOf(color)) +
                  'm';
        }
        // Terminal runs are reset before a line break and opened again only when another character
        // follows. Members a, "\n", b give the colour code, a, the reset, "\n", the colour code, b
        // and a last reset. A run of breaks alone writes no code at all.
        if (ansi) {
            bool open = false;
            for (const QByteArray& m : members) {
                if (isLineBreak(m)) {
                    if (open)
                        code += "\x1b[39m";
                    // The break is written outside the colour and is not entered in colors, unlike
                    // in the tag forms below, where a break inside a run takes the run's colour.
                    code += m;
                    open = false;
                    continue;
                }
                if (!open)
                    code += sgr;
                open = true;
                code += m;
                colors.push_back(color);
            }
            if (open)
                code += "\x1b[39m";
            continue;
        }
        // Each character gets its own entry, though the run has one tag, so that colors lines up
        // with the decoder's colours cluster by cluster.
        for (const QByteArray& m : members) {
            run += m;
            colors.push_back(color);
        }
        const QByteArray hex = FormatWebColor(color).mid(1).toLatin1();
        // BB-code text goes in raw, so the caller must see to it that the run holds nothing that
        // reads as a tag. The HTML forms escape the run instead.
        if (form == QLatin1String("bbcode"))
            code += "[color=#" + hex + ']' + run + "[/color]";
        else
            code += kOpen[html] + hex + kMiddle[html] + escaped(run) + kClose[html % 2];
    }
    return code;
}

} // namespace

// The tests come in three groups. Round trips write random texts and expect them back exactly,
// tables pin down how single byte forms are read or refused, and the last tests turn decoded
// colours into stops and sample those again to see how well they fit.
class TestDecodeCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generatedCodeRoundTrips_data();
    void generatedCodeRoundTrips();
    void newOutputFormsRoundTrip_data();
    void newOutputFormsRoundTrip();
    void newOutputForms_data();
    void newOutputForms();
    void pastedForms_data();
    void pastedForms();
    void errors_data();
    void errors();
    void anyBytesDecodeToConsistentRuns();
    void stopsRegenerateRandomSrgbGradients();
    void stopsRegenerateSrgbGradients_data();
    void stopsRegenerateSrgbGradients();
    void stopsComeNearOtherwise_data();
    void stopsComeNearOtherwise();
};

// The first two columns are cast to CodeKind and TagKind, so the numbers depend on the order of
// those enums. The last column is the name the decoder must give for the form it recognised.
void TestDecodeCode::generatedCodeRoundTrips_data() {
    QTest::addColumn<int>("codeKind");
    QTest::addColumn<int>("tagKind");
    QTest::addColumn<QString>("kind");
    QTest::newRow("html-dq font") << 0 << 0 << "html-dq";
    QTest::newRow("html-dq span") << 0 << 1 << "html-dq";
    QTest::newRow("html-sq font") << 1 << 0 << "html-sq";
    QTest::newRow("html-sq span") << 1 << 1 << "html-sq";
    QTest::newRow("html-unquoted font") << 2 << 0 << "html-unquoted";
    QTest::newRow("html-unquoted span") << 2 << 1 << "html-unquoted";
    QTest::newRow("bbcode") << 3 << 0 << "bbcode";
}

// Over random texts: the text comes back byte for byte, each character with
// the colour it was written in, and the stops found write those colours again.
void TestDecodeCode::generatedCodeRoundTrips() {
    QFETCH(int, codeKind);
    QFETCH(int, tagKind);
    QFETCH(QString, kind);
    // Each row gets its own seed: the offsets run from 0 for the first row to 6 for bbcode, and
    // html-sq span has 1 * 2 + 1 = 3.
    QRandomGenerator random(20261222u + uint(codeKind * 2 + tagKind));
    for (int iteration = 0; iteration < 300; ++iteration) {
        const QByteArray text = randomText(random);
        const qsizetype n = CountGraphemeClusters(text);
        // Two pieces can still make one cluster, "\r" and "\n", and a gradient from one colour to
        // another needs two.
        if (n < 2)
            continue;
        const ColorValue from = randomColor(random), to = randomColor(random);
        const QByteArray code =
            MakeGradientCode(text, from, to, CodeKind(codeKind), TagKind(tagKind));
        QString error;
        const std::optional<DecodeResult> r = DecodeGradientCode(code, &error);
        QVERIFY2(r, qPrintable(error + QLatin1String(": ") + QString::fromUtf8(code)));
        QCOMPARE(r->text, text);
        QCOMPARE(DecodedKindName(r->kind), kind);
        QCOMPARE(r->clusters, n);
        // The writer's plain code has one run for each cluster, even where neighbours round to the
        // same colour.
        QCOMPARE(qsizetype(r->runs.size()), n);
        // The expected colours come from sampling the gradient directly, not from the code, so the
        // writer and the reader are checked against a third source.
        const std::vector<ColorValue> written = SampledColors(Gradient::TwoColor(from, to), n);
        QCOMPARE(DecodedClusterColors(*r), written);
        // The stops found need not be the two that were drawn; they only have to give the same
        // colour at every cluster.
        QCOMPARE(SampledColors(StopsForDecoded(*r), n), written);
    }
}

// The form picks the branch in writeRuns. For the terminal forms and bbcode it is also the kind's
// name that the decoder must report.
void TestDecodeCode::newOutputFormsRoundTrip_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("skipSpaces");
    QTest::newRow("ansi") << "ansi" << false;
    QTest::newRow("ansi256") << "ansi256" << false;
    QTest::newRow("html escaped") << "html" << false;
    QTest::newRow("html escaped, skip spaces") << "html" << true;
    QTest::newRow("bbcode, skip spaces") << "bbcode" << true;
}

// Merged runs of random texts in the byte forms of the new outputs: the text
// comes back exactly, and every character drawn in a colour has it. BB-code
// texts here hold no '[': without escaping, "[/color]" in a run cannot be
// told from the run's end.
void TestDecodeCode::newOutputFormsRoundTrip() {
    QFETCH(QString, form);
    QFETCH(bool, skipSpaces);
    QRandomGenerator random(4242u + uint(form.size()) + (skipSpaces ? 100u : 0u));
    for (int iteration = 0; iteration < 300; ++iteration) {
        QByteArray text = randomText(random);
        // Replaced before the code is written, so the text expected back is the changed one.
        if (form == QLatin1String("bbcode"))
            text.replace('[', '(');
        std::vector<ColorValue> colors;
        const QByteArray code = writeRuns(text, form, skipSpaces, random, colors);
        // Nothing was drawn in a colour, as when skipSpaces meets a text of blanks or a terminal
        // text is only line breaks. Such a code holds no colour, and the decoder refuses it, as
        // the rows of errors show.
        if (colors.empty())
            continue;
        QString error;
        const std::optional<DecodeResult> r = DecodeGradientCode(code, &error);
        QVERIFY2(r, qPrintable(error));
        QCOMPARE(r->text, text);
        // Compares by character, not by run, because a line break can split one written run into
        // several.
        QCOMPARE(DecodedClusterColors(*r), colors);
        // The html form draws its quoting at random, so no single kind name fits all its codes.
        if (form != QLatin1String("html"))
            QCOMPARE(DecodedKindName(r->kind), form);
    }
}

// Byte forms of the terminal kinds, merged runs, escaping and raw spaces, as
// the writer puts them out.
void TestDecodeCode::newOutputForms_data() {
    // The pasted forms are run by the same test body, so both tables must keep these column names
    // and types.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QString>("kind");

    QTest::newRow("ansi merged runs")
        << QByteArray("\x1b[38;2;255;0;0mab\x1b[38;2;0;0;255mc\x1b[39m") << QByteArray("abc")
        << QStringList{"ff0000:ab", "0000ff:c"} << "ansi";
    // The line breaks stand after a reset, so they belong to the text but to no run.
    QTest::newRow("ansi resets before line breaks")
        << QByteArray("\x1b[38;2;255;0;0ma\x1b[39m\n\x1b[38;2;0;255;0mb\x1b[39m\r\n"
                      "\x1b[38;2;0;0;255mc\x1b[39m")
        << QByteArray("a\nb\r\nc") << QStringList{"ff0000:a", "00ff00:b", "0000ff:c"} << "ansi";
    // In terminal code, tags and references have no meaning and stay as they are, even the
    // ampersand sequence.
    QTest::newRow("ansi markup characters are text")
        << QByteArray("\x1b[38;2;1;2;3m<b>&amp;[b]\x1b[38;2;1;2;4m\xd0\x96\x1b[39m")
        << QByteArray("<b>&amp;[b]\xd0\x96") << QStringList{"010203:<b>&amp;[b]", "010204:\xd0\x96"}
        << "ansi";
    // Indices 16 to 231 form a cube of six levels a channel: 196 - 16 = 180 = 5 * 36 is full red,
    // and 21 - 16 = 5 is full blue. From 232 come greys 10 apart starting at 8, so 232 is 080808
    // and 255 is 8 + 23 * 10 = 238, or eeeeee.
    QTest::newRow("ansi256")
        << QByteArray("\x1b[38;5;196mab\x1b[38;5;21mc\x1b[38;5;232md\x1b[38;5;255me\x1b[39m")
        << QByteArray("abcde") << QStringList{"ff0000:ab", "0000ff:c", "080808:d", "eeeeee:e"}
        << "ansi256";
    QTest::newRow("skip spaces in ansi")
        << QByteArray("\x1b[38;2;9;9;9ma\x1b[39m \t\x1b[38;2;8;8;8mb\x1b[39m")
        << QByteArray("a \tb") << QStringList{"090909:a", "080808:b"} << "ansi";
    QTest::newRow("merged span runs")
        << QByteArray("<span style=\"color:#ff0000\">abc</span><span "
                      "style=\"color:#0000ff\">de</span>")
        << QByteArray("abcde") << QStringList{"ff0000:abc", "0000ff:de"} << "html-dq";
    // "<b&c" is not a whole tag, so its "<" stays text, and only the closing font tag ends the
    // run.
    QTest::newRow("merged runs with raw markup characters")
        << QByteArray("<font color='#ff0000'>a<b&c</font><font color='#00ff00'>x>\"'</font>")
        << QByteArray("a<b&cx>\"'") << QStringList{"ff0000:a<b&c", "00ff00:x>\"'"} << "html-sq";
    // References are resolved once: "&amp;amp;" becomes "&amp;" and no further.
    QTest::newRow("escaped")
        << QByteArray("<font color=#ff0000>&lt;b&gt; &amp;amp; &quot;x&quot; &#39;</font>")
        << QByteArray("<b> &amp; \"x\" '") << QStringList{"ff0000:<b> &amp; \"x\" '"}
        << "html-unquoted";
    QTest::newRow("skip spaces in html")
        << QByteArray("<font color='#ff0000'>a</font> \r\n<font color='#00ff00'>b</font>")
        << QByteArray("a \r\nb") << QStringList{"ff0000:a", "00ff00:b"} << "html-sq";
    // With the same letters but a complete tag, "<b>" disappears from the text. A reference
    // without its semicolon is still read.
    QTest::newRow("merged runs with whole tags, read as markup")
        << QByteArray("<font color=\"#ff0000\">a<b>c</b></font><font color=\"#00ff00\">&amp</font>")
        << QByteArray("ac&") << QStringList{"ff0000:ac", "00ff00:&"} << "html-dq";
    // Brackets that form no known tag, "[x]" and a lone "]", stay in the text.
    QTest::newRow("merged bbcode")
        << QByteArray("[color=#ff0000]a[x]c[/color][color=#00ff00]][/color]")
        << QByteArray("a[x]c]") << QStringList{"ff0000:a[x]c", "00ff00:]"} << "bbcode";
}

void TestDecodeCode::newOutputForms() {
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, runs);
    QFETCH(QString, kind);
    QString error;
    const std::optional<DecodeResult> r = DecodeGradientCode(code, &error);
    QVERIFY2(r, qPrintable(error));
    QCOMPARE(r->text, text);
    QCOMPARE(runsOf(*r), runs);
    QCOMPARE(DecodedKindName(r->kind), kind);
}

// What people paste from other tools.
void TestDecodeCode::pastedForms_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QString>("kind");

    // The kind is the general "html" as soon as the tags differ in quoting or use another form
    // than the plain six-digit one. The case of names and digits alone does not change it, as the
    // next row shows.
    QTest::newRow("any case, mixed quoting")
        << QByteArray("<FONT COLOR=\"#FF0000\">a</FONT><Font Color='#00ff00'>b</font>")
        << QByteArray("ab") << QStringList{"ff0000:a", "00ff00:b"} << "html";
    QTest::newRow("upper-case hex, one quoting")
        << QByteArray("<SPAN STYLE=color:#FF0000>a</SPAN><span style=color:#00Ff00>b</span>")
        << QByteArray("ab") << QStringList{"ff0000:a", "00ff00:b"} << "html-unquoted";
    // A three-digit colour doubles each digit, so #0f0 is 00ff00.
    QTest::newRow("names and #rgb")
        << QByteArray("<font color=red>a</font><font color=\"#0f0\">b</font>") << QByteArray("ab")
        << QStringList{"ff0000:a", "00ff00:b"} << "html";
    QTest::newRow("rgb()") << QByteArray("<span style=\"color: rgb(255, 0, 0)\">a</span>"
                                         "<span style='color:rgb(0%,100%,0%)'>b</span>")
                           << QByteArray("ab") << QStringList{"ff0000:a", "00ff00:b"} << "html";
    QTest::newRow("style with other properties")
        << QByteArray("<span style=\"font-weight:bold; COLOR: #abc !important;\">x</span>")
        << QByteArray("x") << QStringList{"aabbcc:x"} << "html";
    // As in CSS: the last declaration that parses wins, a bad one is dropped.
    QTest::newRow("last valid colour of a style wins")
        << QByteArray("<span style=\"color:red; color:bogus; color:#00f\">a</span>"
                      "<span style='color:#0f0;color:nonsense'>b</span>")
        << QByteArray("ab") << QStringList{"0000ff:a", "00ff00:b"} << "html";
    // Text without a colour of its own, "y" here, is kept in the text but appears in no run.
    QTest::newRow("background is no colour")
        << QByteArray("<span style=\"background-color:red\">y</span>"
                      "<span style='background-color:#000;color:#fff'>z</span>")
        << QByteArray("yz") << QStringList{"ffffff:z"} << "html";
    QTest::newRow("style beats the colour attribute")
        << QByteArray("<font color=red style=\"color:blue\">a</font>") << QByteArray("a")
        << QStringList{"0000ff:a"} << "html";
    QTest::newRow("extra attribute")
        << QByteArray("<font color=\"#ff0000\" face=\"Arial\">a</font>") << QByteArray("a")
        << QStringList{"ff0000:a"} << "html";
    // When the inner tag closes, the outer colour returns for "b". The "c" after the last closing
    // tag has none.
    QTest::newRow("nested, innermost wins")
        << QByteArray("<b><font color=red><font color=\"#0000ff\">a</font>b</font></b>c")
        << QByteArray("abc") << QStringList{"0000ff:a", "ff0000:b"} << "html";
    QTest::newRow("redundant tags")
        << QByteArray("<font color=red><font color=\"#ff0000\">a</font></font>") << QByteArray("a")
        << QStringList{"ff0000:a"} << "html";
    // Closing the span also ends the font left open inside it. If the font stayed open, "c" would
    // be blue.
    QTest::newRow("unclosed inner tag closed by its parent")
        << QByteArray("<span style=color:red>a<font color=blue>b</span>c") << QByteArray("abc")
        << QStringList{"ff0000:a", "0000ff:b"} << "html";
    QTest::newRow("br is a line break")
        << QByteArray("<font color=red>a<br>b<BR/>c</font>") << QByteArray("a\nb\nc")
        << QStringList{"ff0000:a\nb\nc"} << "html";
    QTest::newRow("other tags dropped")
        << QByteArray("<p><i>x</i><font color=red>y</font></p><img src=\"a.png\">")
        << QByteArray("xy") << QStringList{"ff0000:y"} << "html";
    QTest::newRow("comments, scripts and styles dropped")
        << QByteArray("<!-- <font color=blue>no</font> --><style>p{color:red}</style>"
                      "<font color=red>a</font><script>x<y</script>")
        << QByteArray("a") << QStringList{"ff0000:a"} << "html";
    // A closing tag that matches nothing open is dropped and must not disturb the colours around
    // it.
    QTest::newRow("stray closing tags") << QByteArray("</font><font color=red>a</font></span>")
                                        << QByteArray("a") << QStringList{"ff0000:a"} << "html";
    // Covers named, decimal and hexadecimal references. A zero becomes the replacement character,
    // U+FFFD, the control 0x17 passes through, an unknown name stays as typed, and "&amp" works
    // without its semicolon.
    QTest::newRow("entities")
        << QByteArray("<font color=red>&lt;&amp;&gt;&quot;&apos;&#39;&#65;&#x416;&#X17;"
                      "&nbsp;&mdash;&#0;&bogus; &amp & x</font>")
        << QByteArray("<&>\"''A\xd0\x96\x17\xc2\xa0\xe2\x80\x94\xef\xbf\xbd&bogus; & & x")
        << QStringList{"ff0000:<&>\"''A\xd0\x96\x17\xc2\xa0\xe2\x80\x94\xef\xbf\xbd&bogus; & & "
                       "x"}
        << "html";
    // A tag needs a letter, a slash or the like after "<". A space or a digit there leaves it as
    // text.
    QTest::newRow("a lone < is text")
        << QByteArray("<font color=red>a < b <3</font>") << QByteArray("a < b <3")
        << QStringList{"ff0000:a < b <3"} << "html";
    QTest::newRow("bbcode names and quotes")
        << QByteArray(
               "[color=red]a[/color][COLOR=\"#00F\"]b[/COLOR][b]c[/b][color=rgb(0,255,0)]d[/color]")
        << QByteArray("abcd") << QStringList{"ff0000:a", "0000ff:b", "00ff00:d"} << "bbcode";
    QTest::newRow("bbcode nested")
        << QByteArray("[color=red]a[color=#00f]b[/color]c[/color]d") << QByteArray("abcd")
        << QStringList{"ff0000:a", "0000ff:b", "ff0000:c"} << "bbcode";
    QTest::newRow("bbcode other tags dropped, brackets kept")
        << QByteArray("[url=http://x]l[/url][color=red][x] [i]y[/i][/color]")
        << QByteArray("l[x] y") << QStringList{"ff0000:[x] y"} << "bbcode";
    // The first colour tag settles which markup the code is in, and from then on the other markup
    // is text, references included. The next row shows the reverse.
    QTest::newRow("bbcode first: html is text")
        << QByteArray("[color=red]<b>x</b>&amp;[/color]") << QByteArray("<b>x</b>&amp;")
        << QStringList{"ff0000:<b>x</b>&amp;"} << "bbcode";
    QTest::newRow("html first: bbcode is text")
        << QByteArray("<font color=red>[color=blue]x[/color]</font>")
        << QByteArray("[color=blue]x[/color]") << QStringList{"ff0000:[color=blue]x[/color]"}
        << "html";
    // The foreground is picked out from between a bold and a background in one list. An empty list
    // resets, so "Y" has no colour. The screen clearing, the window title ended by a bell and the
    // character set choice leave nothing in the text.
    QTest::newRow("ansi with other codes")
        << QByteArray("\x1b[1;38;2;1;2;3;48;2;9;9;9mx\x1b[mY\x1b[2J\x1b]0;title\x07\x1b(Bz")
        << QByteArray("xYz") << QStringList{"010203:x"} << "ansi";
    // In the colon form an empty field may stand before the channels and must be skipped: 10, 20,
    // 30 are 0a, 14, 1e.
    QTest::newRow("ansi colon form")
        << QByteArray("\x1b[38:2::10:20:30mx\x1b[38:5:196my\x1b[0m") << QByteArray("xy")
        << QStringList{"0a141e:x", "ff0000:y"} << "ansi";
    // The basic colours 31 and 92 come from the sixteen-colour palette, and the code counts as
    // ansi256. After 39, "z" has no colour.
    QTest::newRow("ansi 16 colours")
        << QByteArray("\x1b[31mx\x1b[92my\x1b[39mz") << QByteArray("xyz")
        << QStringList{"cd0000:x", "00ff00:y"} << "ansi256";
    // A lone ESC before a letter of two bytes drops the ESC, not half the letter.
    // A device control string holds no text, however much it carries.
    QTest::newRow("ansi device control string")
        << QByteArray("\x1b[31ma\x1bPq#0;2;0;0;0\x1b\\b\x1b_note\x07"
                      "c")
        << QByteArray("abc") << QStringList{"cd0000:abc"} << "ansi256";
    QTest::newRow("ansi lone escape before a letter")
        << QByteArray("\x1b[31mH\x1b\xc4\x95\x1b\n") << QByteArray("H\xc4\x95\n")
        << QStringList{"cd0000:H\xc4\x95\n"} << "ansi256";
    // 48 sets the background, so "a" stays uncoloured. Index 16 is the black corner of the colour
    // cube.
    QTest::newRow("ansi background only is no colour")
        << QByteArray("\x1b[48;5;196ma\x1b[38;5;16mb") << QByteArray("ab")
        << QStringList{"000000:b"} << "ansi256";
    // Void elements are never open: past the depth a closing tag looks through,
    // one taken for open would hide the font it closes, and "c" would stay red.
    for (const char* name : {"br", "hr", "img", "input", "meta", "link", "wbr", "area", "base",
                             "col", "embed", "source", "track", "param"}) {
        const bool lineBreak = qstrcmp(name, "br") == 0;
        // Only br leaves anything in the text, one line break for each of the 300 tags.
        const QByteArray between = lineBreak ? QByteArray(300, '\n') : QByteArray();
        QTest::addRow("%s is never open", name)
            << "<font color=red>a" + QByteArray("<" + QByteArray(name) + ">").repeated(300) +
                   "b</font>c"
            << "a" + between + "bc" << QStringList{QStringLiteral("ff0000:a") + between + "b"}
            << "html";
    }
}

// QFETCH finds its columns by name in the row being run, so the shared body works on this test's
// own table.
void TestDecodeCode::pastedForms() {
    newOutputForms();
}

void TestDecodeCode::errors_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "нет ни тегов, ни кодов цвета";
    QTest::newRow("plain text") << QByteArray("just text") << "нет ни тегов, ни кодов цвета";
    QTest::newRow("tags without colour")
        << QByteArray("<b>bold</b> [b]x[/b] <font face=Arial>y</font>")
        << "нет ни тегов, ни кодов цвета";
    // A browser makes almost any font colour a colour, but not these.
    QTest::newRow("colour that is none")
        << QByteArray("<font color=\"transparent\">x</font><font color=\"\">y</font>")
        << "нет ни тегов, ни кодов цвета";
    QTest::newRow("terminal codes without colour")
        << QByteArray("\x1b[1mbold\x1b[0m") << "нет ни тегов, ни кодов цвета";
    // Offsets count bytes from 0 to the start of the unfinished tag. The complete font piece
    // before it takes 22 + 1 + 7 = 30 bytes, so the second tag starts at 30.
    QTest::newRow("unterminated font tag")
        << QByteArray("<font color=\"#ff0000\">a</font><font color=\"#00ff00")
        << "незакрытый тег с байта 30";
    QTest::newRow("unterminated first tag")
        << QByteArray("x <span style='color:red'") << "незакрытый тег с байта 2";
    // The first tag takes 11 bytes, the letter 1 and the closing tag 8, so the unfinished one
    // starts at 20.
    QTest::newRow("unterminated bbcode")
        << QByteArray("[color=red]a[/color][color=#ff0000") << "незакрытый тег [color] с байта 20";
    // The first sequence is 15 bytes long and the letter 1, which puts the second escape at 16.
    QTest::newRow("unterminated escape") << QByteArray("\x1b[38;2;255;0;0ma\x1b[38;2")
                                         << "незакрытая управляющая последовательность с байта 16";
}

void TestDecodeCode::errors() {
    QFETCH(QByteArray, code);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!DecodeGradientCode(code, &error));
    QCOMPARE(error, message.startsWith(QLatin1String("no"))
                        ? QStringLiteral("нет ни тегов, ни кодов цвета")
                        : message);
}

// Garbage from markup-heavy bytes: either an error with a message, or runs
// that lie in order inside the text, which outgrows the code by at most a
// byte for five (the two references whose characters are longer).
void TestDecodeCode::anyBytesDecodeToConsistentRuns() {
    static const char* const kPieces[] = {"<",
                                          ">",
                                          "/",
                                          "=",
                                          "\"",
                                          "'",
                                          " ",
                                          "&",
                                          "#",
                                          ";",
                                          "x",
                                          "1",
                                          "f",
                                          "[",
                                          "]",
                                          "\x1b",
                                          "m",
                                          "<font color=",
                                          "<span style=",
                                          "color:",
                                          "[color=",
                                          "[/color]",
                                          "</font>",
                                          "</span>",
                                          "\x1b[38;2;",
                                          "\x1b[38;5;",
                                          "&#x",
                                          "&#",
                                          "red",
                                          "#abc",
                                          "<br>",
                                          "<!--",
                                          "-->",
                                          "\xff",
                                          "\xd0",
                                          "<font color=red>",
                                          "[color=#f00]",
                                          "\x1b[38;5;1m",
                                          "<span style='color:#abc'>"};
    const int count = int(sizeof(kPieces) / sizeof(kPieces[0]));
    // With a fixed seed the same 5000 codes come up on each run, so the count of decoded ones at
    // the end is steady too.
    QRandomGenerator random(7);
    int decoded = 0;
    for (int iteration = 0; iteration < 5000; ++iteration) {
        QByteArray code;
        const int pieces = random.bounded(1, 30);
        for (int i = 0; i < pieces; ++i)
            code += kPieces[random.bounded(count)];
        QString error;
        const std::optional<DecodeResult> r = DecodeGradientCode(code, &error);
        if (!r) {
            // A refusal is a valid outcome for garbage, but it must say why.
            QVERIFY(!error.isEmpty());
            continue;
        }
        ++decoded;
        QVERIFY(r->text.size() <= code.size() + code.size() / 5);
        qsizetype end = 0;
        for (const DecodedRun& run : r->runs) {
            // Each run must start at or after the end of the one before. Gaps are allowed, since
            // text without colour lies between runs, but overlaps and empty runs are not.
            QVERIFY(run.textBegin >= end);
            QVERIFY(run.textLength > 0);
            end = run.textBegin + run.textLength;
        }
        QVERIFY(end <= r->text.size());
        // The decoder counts only clusters drawn in a colour, so its figure can be below that of
        // the whole text but never above it.
        QVERIFY(r->clusters <= CountGraphemeClusters(r->text));
    }
    QVERIFY(decoded > 100); // the mix does make colour tags
}

// Random srgb gradients of two to five stops, each inner stop on a cluster
// (its position rounded down to the millionth of a percent positions count
// in): the stops found give every cluster its colour again, with no more
// stops than the gradient had.
void TestDecodeCode::stopsRegenerateRandomSrgbGradients() {
    QRandomGenerator random(99);
    for (int iteration = 0; iteration < 300; ++iteration) {
        const int n = random.bounded(3, 400);
        // The first and last clusters always have a stop. With n at least 3, the range for the
        // inner ones is never empty: for 3 it holds only cluster 1.
        std::vector<int> at{0, n - 1};
        for (int k = random.bounded(0, 4); k > 0; --k)
            at.push_back(random.bounded(1, n - 1));
        // std::unique removes only neighbours that are equal, so the list is sorted first. Inner
        // stops drawn on one cluster become one, since two stops at one place would ask for two
        // colours there.
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        Gradient original;
        for (std::size_t j = 0; j < at.size(); ++j) {
            std::optional<double> position;
            // The end stops are left without a position. For cluster 1 of 4, 100,000,000 / 3 is
            // cut to 33,333,333 and gives 33.333333 percent. The product is taken in 64 bits
            // because 398 * 100,000,000 is beyond an int.
            if (j != 0 && j + 1 != at.size())
                position = double(qint64(at[j]) * 100'000'000 / (n - 1)) / 1e6;
            original.stops.append(GradientStop{randomColor(random), position});
        }
        const std::vector<ColorValue> colors = SampledColors(original, n);
        const std::optional<DecodeResult> r = DecodeGradientCode(bbCodeOf(colors));
        QVERIFY(r);
        const Gradient found = StopsForDecoded(*r);
        // Compares the colours, not the stops, because different stops can round to the same
        // colours. On failure both lists are printed.
        QVERIFY2(SampledColors(found, n) == colors,
                 qPrintable(FormatStops(original) + QLatin1String(" -> ") + FormatStops(found)));
        QVERIFY(found.stops.size() <= original.stops.size());
    }
}

// Each inner stop falls on a cluster: 25 % of the 8 steps between 9 clusters is cluster 2, 30 % of
// 100 steps is 30, and 10 % and 90 % of 20 are 2 and 18. In the faint corner four levels spread
// over 100 steps, so the turn lies hidden in a stretch of equal colours.
void TestDecodeCode::stopsRegenerateSrgbGradients_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("n");
    QTest::newRow("two stops, 2") << "#ff0000, #0000ff" << 2;
    QTest::newRow("two stops, 3") << "#ff0000, #0000ff" << 3;
    QTest::newRow("two stops, 1000") << "#102030, #f0e0d0" << 1000;
    QTest::newRow("one colour") << "#777777, #777777" << 10;
    QTest::newRow("three stops, even, 11") << "#ff0000, #00ff00, #0000ff" << 11;
    QTest::newRow("three stops, even, 9") << "#000000, #ffffff, #000000" << 9;
    QTest::newRow("three stops at 25 %, 9") << "#000000, #ffffff 25%, #808000" << 9;
    QTest::newRow("three stops at 30 %, 101") << "#abcdef, #123456 30%, #fedcba" << 101;
    QTest::newRow("faint corner") << "#000000, #040404, #000000" << 201;
    QTest::newRow("four stops") << "#123456, #fedcba 10%, #00ff00 90%, #ff00ff" << 21;
}

void TestDecodeCode::stopsRegenerateSrgbGradients() {
    QFETCH(QString, stops);
    QFETCH(int, n);
    const std::optional<Gradient> original = ParseStops(stops);
    QVERIFY(original);
    const std::vector<ColorValue> colors = SampledColors(*original, n);
    const std::optional<DecodeResult> r = DecodeGradientCode(bbCodeOf(colors));
    QVERIFY(r);
    // Checks the decoder first, so that a failure further down points to the search for stops and
    // not to the reading.
    QCOMPARE(DecodedClusterColors(*r), colors);
    const Gradient found = StopsForDecoded(*r);
    QCOMPARE(found.space, ColorSpace::Srgb);
    QCOMPARE(SampledColors(found, n), colors);
    // Fewer stops are welcome if the colours match, as when an inner stop turns out not to be
    // needed.
    QVERIFY2(found.stops.size() <= original->stops.size(), qPrintable(FormatStops(found)));
    // And the list as written reads back to the same colours.
    const std::optional<Gradient> reread = ParseStops(FormatStops(found));
    QVERIFY(reread);
    QCOMPARE(SampledColors(*reread, n), colors);
}

void TestDecodeCode::stopsComeNearOtherwise_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("runLength"); // clusters that share a run's colour
    QTest::newRow("oklch red to blue") << "#ff0000, #0000ff" << int(ColorSpace::Oklch) << 60 << 1;
    QTest::newRow("oklab rainbow")
        << "#ff0000, #ffff00, #00ff00, #0000ff" << int(ColorSpace::Oklab) << 120 << 1;
    QTest::newRow("merged runs of 5") << "#ff0000, #0000ff" << int(ColorSpace::Srgb) << 40 << 5;
}

// No srgb stops give these colours exactly. The stops found come nearer than
// the first-to-last gradient and than as many stops spread evenly (each the
// colour of the cluster it falls on), and stay a short list.
void TestDecodeCode::stopsComeNearOtherwise() {
    QFETCH(QString, stops);
    QFETCH(int, space);
    QFETCH(int, n);
    QFETCH(int, runLength);
    std::optional<Gradient> original = ParseStops(stops);
    QVERIFY(original);
    // The stop list carries no space here, so it is set before sampling. Blending in another space
    // bends the colours away from straight srgb lines.
    original->space = ColorSpace(space);
    std::vector<ColorValue> colors = SampledColors(*original, n);
    // Gives every cluster the colour of the first in its run: with runs of 5, cluster 7 takes the
    // colour of cluster 5. Working in place is sound because the first cluster of a run copies
    // itself. A run length of 1 changes nothing.
    for (int i = 0; i < n; ++i)
        colors[std::size_t(i)] = colors[std::size_t(i - i % runLength)];
    const std::optional<DecodeResult> r = DecodeGradientCode(bbCodeOf(colors));
    QVERIFY(r);
    const Gradient found = StopsForDecoded(*r);
    // The lower limit also protects the spacing below, which divides by the number of stops less
    // one.
    QVERIFY(found.stops.size() >= 2 && found.stops.size() <= 8);
    // All three errors are the worst distance at a single cluster, so one bad stretch counts even
    // if the rest fits.
    const double error = LargestDeltaE(SampledColors(found, n), colors);
    const double twoStops =
        LargestDeltaE(SampledColors(Gradient::TwoColor(colors.front(), colors.back()), n), colors);
    Gradient even;
    const qsizetype m = found.stops.size();
    // Rounds down to a cluster: 4 stops over 60 clusters take the colours of clusters 0, 19, 39
    // and 59. They carry no positions and so spread evenly.
    for (qsizetype j = 0; j < m; ++j)
        even.stops.append(GradientStop{colors[std::size_t(j * (n - 1) / (m - 1))], std::nullopt});
    const double spread = LargestDeltaE(SampledColors(even, n), colors);
    // The stops must beat the two-colour gradient outright, but may equal the even spread, because
    // an even spread can be the best choice.
    QVERIFY2(error < twoStops && error <= spread,
             qPrintable(QStringLiteral("%1 vs %2 and %3").arg(error).arg(twoStops).arg(spread)));
    if (runLength == 1) // smooth colours: about a just-noticeable difference
        QVERIFY2(error <= 0.025, qPrintable(QString::number(error)));
}

QTEST_APPLESS_MAIN(TestDecodeCode)
#include "tst_decodecode.moc"
