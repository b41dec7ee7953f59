// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/CssColor.h"
#include "color/Xterm256.h"

#include <QColor>
#include <QTest>

using namespace huestrand;

namespace {

// Holds ParseCssColor, CssNamedColor and Xterm256Color to values from outside the code: Qt's
// colour names, a reference implementation and xterm's palette. Colours are compared as six
// lower-case hex digits, which hexOf writes red first, however ColorValue packs its channels.
// parse wants the exact digits and also covers text that must be refused; agreesWithAReference
// splits the digits again to allow a small difference in each channel. alpha is the one test that
// asks ParseCssColor for its second result, the opacity.
QString hexOf(ColorValue c) {
    return QString::asprintf("%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

class TestCssColor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesAgreeWithQtsSvgTable();
    void parse_data();
    void parse();
    void agreesWithAReference_data();
    void agreesWithAReference();
    void alpha_data();
    void alpha();
    void xtermPalette_data();
    void xtermPalette();
};

// Qt's own table of the SVG colour names is an independent copy of the list.
void TestCssColor::namesAgreeWithQtsSvgTable() {
    int checked = 0;
    for (const QString& name : QColor::colorNames()) {
        // Qt lists this name too, but parse_data expects it to be refused as a colour.
        if (name == QLatin1String("transparent"))
            continue;
        const std::optional<ColorValue> ours = CssNamedColor(name.toLatin1());
        QVERIFY2(ours, qPrintable(name));
        // Qt writes #rrggbb; mid(1) drops the sign to match hexOf.
        QCOMPARE(hexOf(*ours), QColor::fromString(name).name().mid(1));
        QCOMPARE(CssNamedColor(name.toUpper().toLatin1()), ours);
        ++checked;
    }
    // Shows that the loop really compared the list: SVG has 147 names, grey and gray spellings
    // included. CSS 4 adds rebeccapurple, which makes 148; parse_data has a row for it.
    QVERIFY(checked >= 147);
    QCOMPARE(CssNamedColorCount(), 148);
}

void TestCssColor::parse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // empty: not a colour

    QTest::newRow("#rgb") << QByteArray("#f00") << "ff0000";
    QTest::newRow("#rrggbb upper") << QByteArray("#FFa07A") << "ffa07a";
    QTest::newRow("#rrggbbaa drops alpha") << QByteArray("#11223380") << "112233";
    // Each short digit is doubled, so #1238 reads as 11 22 33 with the alpha 88.
    QTest::newRow("#rgba drops alpha") << QByteArray("#1238") << "112233";
    // Hex digits are taken without the # as well, which CSS itself does not allow.
    QTest::newRow("bare digits") << QByteArray("00ff7f") << "00ff7f";
    QTest::newRow("rgb commas") << QByteArray("rgb(255, 0, 10)") << "ff000a";
    QTest::newRow("rgb spaces, any case") << QByteArray("RGB(1 2 3)") << "010203";
    QTest::newRow("rgba comma alpha") << QByteArray("rgba(0,0,255,0.5)") << "0000ff";
    QTest::newRow("rgb slash alpha") << QByteArray("rgb(0 0 255 / 50%)") << "0000ff";
    // 50% of 255 is 127.5, which rounds up to 128, or 80.
    QTest::newRow("rgb percentages") << QByteArray("rgb(100%, 50%, 0%)") << "ff8000";
    // Clamping and rounding in one row: 300 becomes 255 (ff), 12.6 becomes 13 (0d).
    QTest::newRow("rgb clamps") << QByteArray("rgb(300, 12.6, 0)") << "ff0d00";
    QTest::newRow("name with spaces") << QByteArray("  red ") << "ff0000";
    QTest::newRow("CSS 4 name") << QByteArray("RebeccaPurple") << "663399";
    QTest::newRow("grey spelling") << QByteArray("lightslategrey") << "778899";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("five digits") << QByteArray("#ff000") << "";
    QTest::newRow("not hex") << QByteArray("#ggg") << "";
    QTest::newRow("two channels") << QByteArray("rgb(1,2)") << "";
    QTest::newRow("no parenthesis") << QByteArray("rgb(1,2,3") << "";
    QTest::newRow("unknown name") << QByteArray("notacolor") << "";
    QTest::newRow("transparent is no colour") << QByteArray("transparent") << "";
    // rgb() as CSS computes it: clamped to 0..255, exponents read.
    QTest::newRow("rgb clamps negatives") << QByteArray("rgb(-20, 300, -0.4)") << "00ff00";
    // The three channels are 255, 10 and 0.5, and the last rounds up to 01.
    QTest::newRow("rgb exponents") << QByteArray("rgb(2.55e2 1e1 +5E-1)") << "ff0a01";
    QTest::newRow("rgb negative exponent") << QByteArray("rgb(-1e3, 1e+2, 25.5e-1)") << "006403";
    QTest::newRow("rgb negative percentage") << QByteArray("rgb(-10% 50% 200%)") << "0080ff";
    // Without digits after it, the e cannot belong to the number, and a channel takes no unit.
    QTest::newRow("e is no exponent without digits") << QByteArray("rgb(1e 2 3)") << "";
    // Plain numbers stand for percentages here. Saturation 80 and lightness 40 put the channels
    // between 0.08 and 0.72, and hue 30 puts green halfway at 0.4: 184, 102 and 20, or b86614. The
    // same numbers apart by commas are refused further down.
    QTest::newRow("hsl plain numbers") << QByteArray("hsl(30 80 40)") << "b86614";
    QTest::newRow("lab takes no commas") << QByteArray("lab(50, 10, 10)") << "";
    QTest::newRow("a hue takes no percentage") << QByteArray("hsl(10% 50% 50%)") << "";
    QTest::newRow("none in legacy commas") << QByteArray("rgb(none, 0, 0)") << "";
    // The legacy form apart by commas takes no mix of numbers and
    // percentages, as a browser's CSS parser refuses it.
    QTest::newRow("legacy rgb mixing numbers and percentages")
        << QByteArray("rgb(255, 50%, 0)") << "";
    // A bare 0 is a number and not a percentage, so it counts as a mix too.
    QTest::newRow("legacy rgba with a zero among percentages")
        << QByteArray("rgba(100%, 0%, 0, 1)") << "";
    QTest::newRow("legacy hsl with plain numbers") << QByteArray("hsl(30, 80, 40)") << "";
    QTest::newRow("legacy hsl with an angle") << QByteArray("hsla(30deg, 80%, 40%, 1)") << "b86614";
    // The same kind of mix that is refused with commas is allowed when spaces separate the
    // channels.
    QTest::newRow("rgb apart by spaces mixing") << QByteArray("rgb(255 50% 0)") << "ff8000";
    QTest::newRow("unknown unit") << QByteArray("hsl(10px 50% 50%)") << "";
    QTest::newRow("unknown function") << QByteArray("color(srgb 1 0 0)") << "";
}

void TestCssColor::parse() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const std::optional<ColorValue> color = ParseCssColor(text);
    // A refusal is turned into text as well, so one comparison covers a wrong colour, a colour
    // that should have been refused and a refusal that should have been a colour.
    QCOMPARE(color ? hexOf(*color) : QString(), expected);
}

// Values of colorjs.io (toGamut with CSS's method, rounded to 8 bits), an
// implementation by CSS Color 4's editors; the first of each group are the
// standard's own examples of one colour written several ways.
void TestCssColor::agreesWithAReference_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // 0.5turn and 200grad are both 180 degrees, hence 00ffff twice, and -60 wraps round to 300,
    // ff00ff. In hwb(0 60% 60%) white and black add up to more than 100%, so they are scaled to a
    // grey of 0.6 / 1.2 = 0.5, or 808080. oklch(1 0.1 100) is white, as full lightness leaves no
    // room for chroma.
    static constexpr struct {
        const char* text;
        const char* hex;
    } kReference[] = {
        {"rgb(1E1% 50% -5%)", "198000"},
        {"rgb(127.5 0 0)", "800000"},
        {"rgb(none 128 0)", "008000"},
        {"hsl(120, 100%, 25%)", "008000"},
        {"hsl(210deg 40% 60%)", "7099c2"},
        {"hsl(0.5turn 100% 50%)", "00ffff"},
        {"hsl(3.14159rad 50% 50%)", "40bfbf"},
        {"hsl(200grad 100% 50%)", "00ffff"},
        {"hsla(-60, 100%, 50%, 0.5)", "ff00ff"},
        {"hwb(12 30% 40%)", "995c4c"},
        {"hwb(194 0% 0%)", "00c3ff"},
        {"hwb(0 60% 60%)", "808080"},
        {"hwb(90deg 10% 20% / 1)", "73cc19"},
        {"lab(29.2345% 39.3825 20.0664)", "7d2329"},
        {"lab(52.2345% 40.1645 59.9971)", "c65d06"},
        {"lab(60.2345 -5.3654 58.956)", "9d9318"},
        {"lab(50% 100% -50%)", "e900cc"},
        {"lab(100 0 0)", "ffffff"},
        {"lab(0 0 0)", "000000"},
        {"lab(87 -80 80)", "00fd04"},
        {"lch(29.2345% 44.2 27)", "7d2329"},
        {"lch(52.2345% 72.2 56.2)", "c65d06"},
        {"lch(62.2345% 59.2 126.2)", "68a639"},
        {"lch(50 150 300)", "5f76ff"},
        {"lch(70% 50% 0.25turn)", "c4a900"},
        {"oklab(40.101% 0.1147 0.0453)", "7d2329"},
        {"oklab(0.59686 0.1009 0.1192)", "c65d07"},
        {"oklab(0.65125 -0.0320 0.1274)", "9d9318"},
        {"oklab(70% -100% 50%)", "00c15c"},
        {"oklch(40.101% 0.12332 21.555)", "7d2329"},
        {"oklch(59.686% 0.15619 49.7694)", "c65d06"},
        {"oklch(0.7 0.4 150)", "00c248"},
        {"oklch(62.8% 0.2577 29.23)", "ff0000"},
        {"oklch(50% 50% 270deg)", "3b51d3"},
        {"oklch(1 0.1 100)", "ffffff"},
    };
    // The colour's text is also the row's name, so a failure shows at once which notation broke.
    for (const auto& row : kReference)
        QTest::newRow(row.text) << QByteArray(row.text) << QString::fromLatin1(row.hex);
}

void TestCssColor::agreesWithAReference() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const std::optional<ColorValue> color = ParseCssColor(text);
    QVERIFY(color);
    // One step of 255 either way: the reference rounds its own matrices.
    const int want = expected.toInt(nullptr, 16);
    // Takes the digits apart by byte: 7d2329 gives 7d, 23 and 29.
    const int wanted[3] = {want >> 16, (want >> 8) & 0xFF, want & 0xFF};
    const int got[3] = {RedOf(*color), GreenOf(*color), BlueOf(*color)};
    // In the first row 10% of 255 is 25.5, and the table has 19, which is 25; rounding up to 26
    // passes as well.
    for (int k = 0; k < 3; ++k)
        QVERIFY2(std::abs(got[k] - wanted[k]) <= 1, qPrintable(hexOf(*color)));
}

void TestCssColor::alpha_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("alpha");
    // 80 is 128 of 255, about 0.502 and not exactly a half.
    QTest::newRow("hex") << QByteArray("#ff000080") << 128 / 255.0;
    // The single digit 8 is doubled to 88, so the alpha is 136 / 255.
    QTest::newRow("short hex") << QByteArray("#f008") << 0x88 / 255.0;
    QTest::newRow("none") << QByteArray("#ff0000") << 1.0;
    QTest::newRow("legacy comma") << QByteArray("rgba(1, 2, 3, 0.25)") << 0.25;
    QTest::newRow("slash percentage") << QByteArray("oklch(0.5 0.1 30 / 40%)") << 0.4;
    // An alpha above 1 is brought down to 1; the colour is not refused for it.
    QTest::newRow("clamped") << QByteArray("hwb(0 0% 0% / 2)") << 1.0;
}

void TestCssColor::alpha() {
    QFETCH(QByteArray, text);
    QFETCH(double, alpha);
    // Starts outside the range of an alpha, so a parse that succeeds without setting it fails the
    // comparison. Text with no alpha must therefore set 1 explicitly.
    double got = -1;
    QVERIFY(ParseCssColor(text, &got));
    QCOMPARE(got, alpha);
}

void TestCssColor::xtermPalette_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // xterm's defaults and its 256-colour table.
    QTest::newRow("0") << 0 << "000000";
    QTest::newRow("1") << 1 << "cd0000";
    QTest::newRow("4") << 4 << "0000ee";
    QTest::newRow("7") << 7 << "e5e5e5";
    QTest::newRow("8") << 8 << "7f7f7f";
    QTest::newRow("12") << 12 << "5c5cff";
    QTest::newRow("15") << 15 << "ffffff";
    QTest::newRow("16") << 16 << "000000";
    QTest::newRow("21") << 21 << "0000ff";
    // Indexes 16 to 231 are a cube of six levels a channel, 16 + 36r + 6g + b, with the levels 0,
    // 95, 135, 175, 215 and 255. 67 is 16 + 36 + 12 + 3, so the levels are 1, 2 and 3: 5f, 87 and
    // af.
    QTest::newRow("67") << 67 << "5f87af";
    QTest::newRow("196") << 196 << "ff0000";
    QTest::newRow("231") << 231 << "ffffff";
    // From here to 255 the greys climb by 10 from 8: 244 is 8 + 12 * 10 = 128, or 80, and 255 ends
    // at 238, or ee, short of white.
    QTest::newRow("232") << 232 << "080808";
    QTest::newRow("244") << 244 << "808080";
    QTest::newRow("255") << 255 << "eeeeee";
}

void TestCssColor::xtermPalette() {
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(hexOf(Xterm256Color(index)), expected);
}

// No application object is created; QColor's names and conversions work without one.
QTEST_APPLESS_MAIN(TestCssColor)
#include "tst_csscolor.moc"
