// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"
#include "gradient/Gradient.h"
#include "markup/MakeGradientCode.h"

#include "common/ColorChecks.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace huestrand;

namespace {

// The colours today's generator writes for n plain characters, read back
// from its BB-code: "[color=#rrggbb]a[/color]" per piece.
QList<ColorValue> todaysColors(ColorValue begin, ColorValue end, qsizetype n) {
    // The generator serves as the reference for the sampler. It writes nothing for a single
    // character, so n has to be at least 2 to get colours back.
    const QByteArray code =
        MakeGradientCode(QByteArray(n, 'a'), begin, end, CodeKind::BBCode, TagKind::FontTag);
    constexpr qsizetype kPiece = 24;
    QList<ColorValue> colors;
    colors.reserve(n);
    for (qsizetype at = 0; at + kPiece <= code.size(); at += kPiece) {
        // The prefix "[color=#" is 8 bytes long, so the six digits start there. They are parsed
        // without the hash sign.
        const QByteArray hex = code.mid(at + 8, 6);
        colors.append(*ParseWebColor(QString::fromLatin1(hex)));
    }
    return colors;
}

Gradient stopsOf(const char* text, ColorSpace space = ColorSpace::Srgb,
                 HueDirection hue = HueDirection::Shorter) {
    // A mistake in a test's own stops ends the run through qFatal, so callers get a plain Gradient
    // and need no check. The text goes through Latin-1, which is enough for colours and
    // percentages.
    QString error;
    std::optional<Gradient> g = ParseStops(QString::fromLatin1(text), &error);
    if (!g)
        qFatal("bad stops in a test: %s", qPrintable(error));
    // The stops text carries neither a space nor a hue direction, so both are set on the parsed
    // gradient afterwards.
    g->space = space;
    g->hue = hue;
    return *g;
}

QStringList colorsOf(const GradientSampler& sampler) {
    QStringList colors;
    for (qsizetype i = 0; i < sampler.count(); ++i)
        colors << FormatWebColor(sampler.colorAt(i));
    return colors;
}

Rgb srgbOf(Oklab lab) {
    // The channels are scaled to 0..255 but not rounded, so tests can measure how far a written
    // colour lies from the exact one.
    const Rgb c = OklabToSrgb(lab);
    return {c.r * 255, c.g * 255, c.b * 255};
}

} // namespace

namespace css {

// CSS Color 4 in double precision, written from the standard's
// formulas and sample code: sRGB, OKLab, OKLCH, and its gamut mapping.
struct Lch {
    // Hue is in degrees. It may exceed 360 while two colours are being mixed, since it is used
    // through sine and cosine.
    double L, C, h;
};
struct Lab {
    double L, a, b;
};
struct Rgb3 {
    // Holds linear channels in 0..1 in some functions and gamma-encoded ones in 0..255 in others;
    // displayed and the two functions built on it return the latter.
    double r, g, b;
};

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double toGamma(double c) {
    // The straight branch covers small values, and it also keeps a negative channel away from the
    // fractional power, which would give NaN.
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
Lab labOfLinear(Rgb3 c) {
    // The weights of each row add up to 1, so white gives l = m = s = 1, and from there a
    // lightness of about 1 with a and b about 0.
    const double l = std::cbrt(0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b);
    const double m = std::cbrt(0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b);
    const double s = std::cbrt(0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}
Rgb3 linearOfLab(Lab c) {
    // Undoes labOfLinear: cubing reverses the cube roots, then the matrix leads back to linear
    // sRGB. A colour sRGB cannot show comes out with channels below 0 or above 1, which is what
    // inGamut looks for.
    const double l = std::pow(c.L + 0.3963377774 * c.a + 0.2158037573 * c.b, 3);
    const double m = std::pow(c.L - 0.1055613458 * c.a - 0.0638541728 * c.b, 3);
    const double s = std::pow(c.L - 0.0894841775 * c.a - 1.2914855480 * c.b, 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}
Lab labOfHex(ColorValue v) {
    return labOfLinear(
        {toLinear(RedOf(v) / 255.0), toLinear(GreenOf(v) / 255.0), toLinear(BlueOf(v) / 255.0)});
}
Lch lchOfHex(ColorValue v) {
    const Lab lab = labOfHex(v);
    // atan2 answers in -180..180, so negative hues are moved up by a turn. For a grey, a and b are
    // near zero and the angle is mere rounding noise; nothing here marks it as missing.
    double h = std::atan2(lab.b, lab.a) * 180 / M_PI;
    if (h < 0)
        h += 360;
    return {lab.L, std::hypot(lab.a, lab.b), h};
}
Lab labOfLch(Lch c) {
    return {c.L, c.C * std::cos(c.h * M_PI / 180), c.C * std::sin(c.h * M_PI / 180)};
}
bool inGamut(Rgb3 c) {
    // There is no tolerance: a channel a hair below 0 counts as outside. Such a colour is then
    // clipped in displayed, and the distance is so small that the clipped one is returned at once.
    return c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1;
}
Rgb3 clip(Rgb3 c) {
    return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}
double deltaE(Lab x, Lab y) {
    // Plain straight-line distance in OKLab, the measure that displayed compares with its
    // threshold.
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}
// Gamma-encoded sRGB, 0..255, of an OKLCH colour mapped into the gamut.
Rgb3 displayed(Lch origin) {
    const auto encode = [](Rgb3 c) {
        return Rgb3{toGamma(c.r) * 255, toGamma(c.g) * 255, toGamma(c.b) * 255};
    };
    // At the ends of the lightness range chroma no longer matters: the answer is pure white or
    // black, whatever the hue.
    if (origin.L >= 1)
        return {255, 255, 255};
    if (origin.L <= 0)
        return {0, 0, 0};
    if (inGamut(linearOfLab(labOfLch(origin))))
        return encode(linearOfLab(labOfLch(origin)));
    // jnd is how far the clipped colour may lie from the wanted one without counting as different.
    // epsilon ends the search, both when the chroma range is narrow enough and when a distance
    // falls just short of jnd.
    const double jnd = 0.02, epsilon = 0.0001;
    Lch current = origin;
    Rgb3 clipped = clip(linearOfLab(labOfLch(current)));
    // If clipping the full-chroma colour already stays below the threshold, no chroma has to be
    // given up.
    if (deltaE(labOfLinear(clipped), labOfLch(current)) < jnd)
        return encode(clipped);
    // Bisects the chroma with lightness and hue held. min is a chroma found acceptable and max one
    // found too strong. From a chroma of 0.3, at most 12 halvings bring the gap under 0.0001.
    double min = 0, max = origin.C;
    // True while min itself lies inside the gamut. Once a clipped candidate has been accepted as
    // min, larger chromas are judged by distance alone.
    bool minInGamut = true;
    while (max - min > epsilon) {
        current.C = (min + max) / 2;
        const Rgb3 linear = linearOfLab(labOfLch(current));
        // A candidate inside the gamut needs no clipping, so the search moves on to more chroma
        // and leaves clipped as it was.
        if (minInGamut && inGamut(linear)) {
            min = current.C;
            continue;
        }
        clipped = clip(linear);
        const double e = deltaE(labOfLinear(clipped), labOfLch(current));
        if (e < jnd) {
            // Just under the threshold is as much chroma as can be kept, so the search ends here.
            if (jnd - e < epsilon)
                return encode(clipped);
            minInGamut = false;
            min = current.C;
        } else {
            // The clipped colour is visibly off, so chroma has to come down.
            max = current.C;
        }
    }
    // The range ran out first, so the last clipped candidate is the answer.
    return encode(clipped);
}
// Two stops in OKLCH, the shorter hue, at u of the way.
Rgb3 between(ColorValue from, ColorValue to, double u) {
    // For hues 350 and 10 the difference is -340, so 10 becomes 370 and the middle is 360, not
    // 180. A difference of exactly 180 stays as it is. There is no rule for a grey stop's missing
    // hue, so this reference needs two coloured stops.
    Lch a = lchOfHex(from), b = lchOfHex(to);
    if (b.h - a.h > 180)
        a.h += 360;
    else if (b.h - a.h < -180)
        b.h += 360;
    return displayed({a.L + (b.L - a.L) * u, a.C + (b.C - a.C) * u, a.h + (b.h - a.h) * u});
}
// The same in OKLab.
Rgb3 betweenInOklab(ColorValue from, ColorValue to, double u) {
    const Lab a = labOfHex(from), b = labOfHex(to);
    // Mixes a and b directly, so the path is a straight line through OKLab and can pass near grey.
    // It is turned into chroma and hue afterwards because displayed reduces chroma.
    const Lab mixed{a.L + (b.L - a.L) * u, a.a + (b.a - a.a) * u, a.b + (b.b - a.b) * u};
    double h = std::atan2(mixed.b, mixed.a) * 180 / M_PI;
    if (h < 0)
        h += 360;
    return displayed({mixed.L, std::hypot(mixed.a, mixed.b), h});
}

} // namespace css

class TestGradient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoStopSrgbIsTodaysRule_data();
    void twoStopSrgbIsTodaysRule();
    void twoStopSrgbIsTodaysRuleOnRandomInputs();
    void srgbSegmentsAreTodaysRuleBetweenStops();
    void fixedPositions_data();
    void fixedPositions();
    void piecesAtEdges_data();
    void piecesAtEdges();
    void smoothStretchesEndAtStops_data();
    void smoothStretchesEndAtStops();
    void parseStopsErrors_data();
    void parseStopsErrors();
    void formatStopsRoundTrip_data();
    void formatStopsRoundTrip();
    void names();
    void spaces_data();
    void spaces();
    void greyStopsKeepTheirNeighbourHue_data();
    void greyStopsKeepTheirNeighbourHue();
    void runsAgreeWithPieceByPiece_data();
    void runsAgreeWithPieceByPiece();
    void writtenColourIsTheExactOneRounded();
    void longSegmentsFollowTheExactGradient();
    void longSegmentsAgainstCss_data();
    void longSegmentsAgainstCss();
    void publishedLongSegmentPiece();
};

void TestGradient::twoStopSrgbIsTodaysRule_data() {
    QTest::addColumn<uint>("begin");
    QTest::addColumn<uint>("end");
    QTest::addColumn<qsizetype>("n");
    QTest::newRow("black to white, 3") << 0x000000u << 0xFFFFFFu << qsizetype(3);
    QTest::newRow("white to black falls toward white") << 0xFFFFFFu << 0x000000u << qsizetype(3);
    QTest::newRow("mixed channels, 7") << 0x10F080u << 0xE02001u << qsizetype(7);
    QTest::newRow("equal colours") << 0x123456u << 0x123456u << qsizetype(50);
    QTest::newRow("two pieces") << 0x0000FFu << 0xFF0000u << qsizetype(2);
    // The change is 1 * i / 100000 cut to a whole number, so red stays 0 until the last piece and
    // turns 1 there.
    QTest::newRow("one step over many pieces") << 0x000000u << 0x000001u << qsizetype(100001);
    // Blue and red fall while green rises, so both directions of rounding are tested over a long
    // text.
    QTest::newRow("falling channels over two million pieces")
        << 0xFF80FFu << 0x00FF01u << qsizetype(2'000'003);
}

void TestGradient::twoStopSrgbIsTodaysRule() {
    QFETCH(uint, begin);
    QFETCH(uint, end);
    QFETCH(qsizetype, n);
    const QList<ColorValue> expected = todaysColors(ColorValue(begin), ColorValue(end), n);
    QCOMPARE(expected.size(), n);
    const GradientSampler sampler(Gradient::TwoColor(ColorValue(begin), ColorValue(end)), n);
    for (qsizetype i = 0; i < n; ++i) {
        // Compares first and builds the message only on a mismatch, since this loop can run two
        // million times.
        if (sampler.colorAt(i) != expected[i])
            QFAIL(qPrintable(
                QStringLiteral("piece %1: %2, today %3")
                    .arg(i)
                    .arg(FormatWebColor(sampler.colorAt(i)), FormatWebColor(expected[i]))));
    }
}

void TestGradient::twoStopSrgbIsTodaysRuleOnRandomInputs() {
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 300; ++round) {
        const ColorValue begin(random.bounded(0x1000000u));
        const ColorValue end(random.bounded(0x1000000u));
        // The first 250 rounds use 2 to 301 pieces, the last 50 up to 40001. Two is the least for
        // which the generator writes code.
        const qsizetype n = 2 + random.bounded(round < 250 ? 300 : 40000);
        const QList<ColorValue> expected = todaysColors(begin, end, n);
        const GradientSampler sampler(Gradient::TwoColor(begin, end), n);
        // Random order as well as in turn, so the sampler's run cache is not
        // what makes it right.
        for (qsizetype i = 0; i < n; ++i)
            QCOMPARE(sampler.colorAt(i), expected[i]);
        // These lookups jump back and forth, so an answer left over from a neighbouring piece
        // would show up.
        for (int probe = 0; probe < 50; ++probe) {
            const qsizetype i = random.bounded(n);
            QCOMPARE(sampler.colorAt(i), expected[i]);
        }
    }
}

// Stops with no positions sit at k / (s - 1); with n - 1 a multiple of
// s - 1 every stop lands on a piece, and each segment is today's two-colour
// gradient over its own pieces. Thirds and fifths are not decimal, so this
// fails if positions go through floating point.
void TestGradient::srgbSegmentsAreTodaysRuleBetweenStops() {
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        const int stopCount = 2 + int(random.bounded(5));
        const qsizetype perSegment = 1 + random.bounded(round < 150 ? 60 : 5000);
        Gradient g;
        // Leaving the position empty makes the sampler place the stops evenly by itself.
        for (int k = 0; k < stopCount; ++k)
            g.stops.append({ColorValue(random.bounded(0x1000000u)), std::nullopt});
        // Neighbouring segments share the piece on their common stop. Four stops with 10 pieces
        // per segment give 31 pieces, with the stops on 0, 10, 20 and 30.
        const qsizetype n = perSegment * (stopCount - 1) + 1;
        const GradientSampler sampler(g, n);
        for (int k = 0; k + 1 < stopCount; ++k) {
            // One more than perSegment, because the reference includes the pieces on both stops.
            // This also keeps its length at 2 or more.
            const QList<ColorValue> expected =
                todaysColors(g.stops[k].color, g.stops[k + 1].color, perSegment + 1);
            // The end is included, so a shared piece is checked twice: as the last of one segment
            // and as the first of the next.
            for (qsizetype j = 0; j <= perSegment; ++j) {
                // The last piece of a segment is the next stop's own colour either way.
                QCOMPARE(sampler.colorAt(k * perSegment + j), expected[j]);
            }
        }
    }
}

void TestGradient::fixedPositions_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<QList<double>>("percent");
    // The fix-up examples of CSS Images, and runs around them.
    QTest::newRow("none given") << "#f00, #0f0, #00f" << QList<double>{0, 50, 100};
    QTest::newRow("middle given") << "#f00, #0f0 20%, #00f" << QList<double>{0, 20, 100};
    QTest::newRow("wrapped over lines") << "#f00,\n#0f0\t20%,\r\n  #00f\n"
                                        << QList<double>{0, 20, 100};
    // A position lower than an earlier one is raised to it, so 30 becomes 40.
    QTest::newRow("lower raised to an earlier one")
        << "#f00 40%, #ff0 30%, #00f 65%" << QList<double>{40, 40, 65};
    // The two missing stops split the gap of 60 into three equal parts of 20.
    QTest::newRow("run spread between known")
        << "#f00 20%, #0f0, #00f, #fff 80%" << QList<double>{20, 40, 60, 80};
    // The last stop defaults to 100, so the one before it falls halfway between 50 and 100.
    QTest::newRow("run up to a defaulted end")
        << "#f00, #0f0 50%, #00f, #fff" << QList<double>{0, 50, 75, 100};
    QTest::newRow("thirds") << "#f00, #0f0, #00f, #fff"
                            << QList<double>{0, 100.0 / 3, 200.0 / 3, 100};
    QTest::newRow("reversed pair is a hard edge") << "#f00 80%, #00f 20%" << QList<double>{80, 80};
    QTest::newRow("missing between raised ones")
        << "#f00 50%, #0f0, #00f 30%" << QList<double>{50, 50, 50};
    QTest::newRow("first given late") << "#f00 10%, #0f0, #00f" << QList<double>{10, 55, 100};
    QTest::newRow("decimals") << "#f00 12.5%, #00f 87.25%" << QList<double>{12.5, 87.25};
    // Commas inside brackets do not separate stops, and the percentages inside hsl belong to the
    // colour. The 20% after the closing bracket is the position.
    QTest::newRow("colour functions hold commas and spaces")
        << "rgb(255, 0, 0), hsl(120 100% 25%) 20%, Navy" << QList<double>{0, 20, 100};
    // Positions outside 0..100 are kept, not clamped; the middle stop is spread between -50 and
    // 150.
    QTest::newRow("outside the start and the end, as in CSS")
        << "#f00 -50%, #0f0, #00f 150%" << QList<double>{-50, 50, 150};
    QTest::newRow("a negative one raised to an earlier one")
        << "#f00 -20%, #0f0 -30%, #00f" << QList<double>{-20, -20, 100};
    // Padding zeros do not count as too many digits, unlike the long runs of sevens and threes in
    // the error rows. The second position is zero and is raised to 0.5.
    QTest::newRow("400 zeros before and after")
        << QStringLiteral("#f00 %1.5%2%, #00f 0.%2%")
               .arg(QString(400, QLatin1Char('0')), QString(400, QLatin1Char('0')))
        << QList<double>{0.5, 0.5};
    // The largest number of stops accepted: 999 red and one blue. The error rows show that 1001 is
    // refused.
    QTest::newRow("a thousand stops")
        << (QStringList(999, QStringLiteral("#f00")) << QStringLiteral("#00f 100%"))
               .join(QLatin1String(", "))
        << [] {
               QList<double> even;
               for (int k = 0; k < 1000; ++k)
                   even << k * 100.0 / 999;
               return even;
           }();
    // The 10 is raised to 60, so the missing stop before it lies between two equal positions and
    // gets 60 as well.
    QTest::newRow("end below the start")
        << "#f00 60%, #0f0, #00f 10%, #fff" << QList<double>{60, 60, 60, 100};
}

void TestGradient::fixedPositions() {
    QFETCH(QString, stops);
    QFETCH(QList<double>, percent);
    QString error;
    const std::optional<Gradient> g = ParseStops(stops, &error);
    QVERIFY2(g, qPrintable(error));
    const QList<double> fixed = FixedPositions(*g);
    QCOMPARE(fixed.size(), percent.size());
    // FixedPositions returns fractions while the table holds percentages. The small tolerance
    // allows for rounding in values such as thirds.
    for (qsizetype k = 0; k < fixed.size(); ++k)
        QVERIFY2(std::abs(fixed[k] - percent[k] / 100) < 1e-12,
                 qPrintable(QStringLiteral("stop %1 at %2").arg(k).arg(fixed[k] * 100)));
}

void TestGradient::piecesAtEdges_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("space");
    QTest::addColumn<QStringList>("colors");
    // Five pieces at t = 0, 0.25, 0.5, 0.75, 1.
    QTest::newRow("hard edge: the piece on it takes the later stop")
        << "#f00, #0f0 50%, #00f 50%, #fff" << int(ColorSpace::Srgb)
        << QStringList{"#ff0000", "#807f00", "#0000ff", "#7f7fff", "#ffffff"};
    // On the left the blend still runs toward green, the first of the three stops at 50 %; on the
    // right it starts from yellow, the last. The blue between them does not show.
    QTest::newRow("several stops on one place: the last wins")
        << "#f00, #0f0 50%, #00f 50%, #ff0 50%, #fff" << int(ColorSpace::Srgb)
        << QStringList{"#ff0000", "#807f00", "#ffff00", "#ffff7f", "#ffffff"};
    // The pieces at 0 and 1 lie outside the stops and take the nearest one's colour. The middle
    // piece is halfway: red 255 - 127 = 128, blue 127.
    QTest::newRow("before the first stop and after the last")
        << "#f00 25%, #00f 75%" << int(ColorSpace::Srgb)
        << QStringList{"#ff0000", "#ff0000", "#80007f", "#0000ff", "#0000ff"};
    // The same halfway point gives 7f on the way up and 80 on the way down, because the rounding
    // looks at each segment's own first colour.
    QTest::newRow("a falling channel rounds toward the segment's first colour")
        << "#000, #fff 50%, #000" << int(ColorSpace::Srgb)
        << QStringList{"#000000", "#7f7f7f", "#ffffff", "#808080", "#000000"};
    QTest::newRow("hard edge in oklab")
        << "#f00, #f00 50%, #00f 50%, #00f" << int(ColorSpace::Oklab)
        << QStringList{"#ff0000", "#ff0000", "#0000ff", "#0000ff", "#0000ff"};
    // CSS: the line from 0 % to 100 % is the middle half of the stops' span,
    // at u = 0.25, 0.375, 0.5, 0.625, 0.75 of it; channels truncate toward red.
    QTest::newRow("stops outside the start and the end")
        << "#f00 -50%, #00f 150%" << int(ColorSpace::Srgb)
        << QStringList{"#c0003f", "#a0005f", "#80007f", "#60009f", "#4000bf"};
    // The whole line from 0 to 1 lies past the last stop, so that stop colours every piece.
    QTest::newRow("all stops before the start") << "#f00 -80%, #0f0 -40%" << int(ColorSpace::Oklab)
                                                << QStringList(5, QStringLiteral("#00ff00"));
    // Pieces at 0 and 0.25 come before the shared place and take the first stop; the rest come
    // after it and take the last.
    QTest::newRow("all stops at one place")
        << "#f00 30%, #0f0 30%, #00f 30%" << int(ColorSpace::Oklch)
        << QStringList{"#ff0000", "#ff0000", "#0000ff", "#0000ff", "#0000ff"};
}

void TestGradient::piecesAtEdges() {
    QFETCH(QString, stops);
    QFETCH(int, space);
    QFETCH(QStringList, colors);
    std::optional<Gradient> g = ParseStops(stops);
    QVERIFY(g);
    g->space = ColorSpace(space);
    QCOMPARE(colorsOf(GradientSampler(*g, 5)), colors);
}

void TestGradient::smoothStretchesEndAtStops_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<QList<qsizetype>>("ends");
    // Five pieces at t = 0, 0.25, 0.5, 0.75, 1; smoothUntil of each.
    QTest::newRow("two stops") << "#f00, #00f" << QList<qsizetype>{4, 4, 4, 4, 5};
    // The middle stop sits on piece 2, so pieces 0 and 1 may look ahead to 2 and no further; past
    // it the colours turn back, and a search that assumes steady change would go wrong. The last
    // piece has nothing ahead and gives the piece count, 5.
    QTest::newRow("a stop that turns back")
        << "#000, #fff 50%, #000" << QList<qsizetype>{2, 2, 4, 4, 5};
    QTest::newRow("hard edge") << "#f00, #0f0 50%, #00f 50%, #fff"
                               << QList<qsizetype>{2, 2, 4, 4, 5};
    // Piece 0 reaches up to the first stop on piece 1. From piece 3, the last stop, the colour is
    // flat, so the stretch runs to the end.
    QTest::newRow("before the first stop and after the last")
        << "#f00 25%, #00f 75%" << QList<qsizetype>{1, 3, 3, 5, 5};
    // A stop at 0.6 falls between pieces 2 and 3, so the stretch before it ends at 3, the first
    // piece beyond the stop.
    QTest::newRow("between pieces") << "#f00, #0f0 60%, #00f" << QList<qsizetype>{3, 3, 3, 4, 5};
    QTest::newRow("all stops before the start")
        << "#f00 -80%, #0f0 -40%" << QList<qsizetype>{5, 5, 5, 5, 5};
}

// A search over the exact colours may bisect up to the next stop, never past it.
void TestGradient::smoothStretchesEndAtStops() {
    QFETCH(QString, stops);
    QFETCH(QList<qsizetype>, ends);
    std::optional<Gradient> g = ParseStops(stops);
    QVERIFY(g);
    const GradientSampler sampler(*g, 5);
    QList<qsizetype> got;
    for (qsizetype i = 0; i < 5; ++i)
        got << sampler.smoothUntil(i);
    QCOMPARE(got, ends);
}

void TestGradient::parseStopsErrors_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << "  "
                             << "два опорных цвета или больше, не дано ни одного";
    QTest::newRow("one stop") << "#f00 20%"
                              << "два опорных цвета или больше, дано 1";
    QTest::newRow("bad colour") << "#f00, #12345, #fff"
                                << "опорный цвет 2: неверный цвет \"#12345\"";
    QTest::newRow("colour with alpha") << "#ff000080, blue"
                                       << "опорный цвет 1: неверный цвет \"#ff000080\"";
    // The open bracket hides the comma, so the rest of the text is taken as one colour and quoted
    // whole in the message.
    QTest::newRow("unclosed colour function")
        << "rgb(1 2 3, blue"
        << "опорный цвет 1: неверный цвет \"rgb(1 2 3, blue\"";
    // Messages number the stops from 1, and an empty item keeps its number.
    QTest::newRow("empty item") << "#f00, , #00f"
                                << "опорный цвет 2 пуст";
    QTest::newRow("trailing comma") << "#f00, #00f,"
                                    << "опорный цвет 3 пуст";
    // The expected text breaks off after three sevens, so this row does not fix how much of the
    // number is quoted.
    QTest::newRow("a 400-digit number")
        << QStringLiteral("#f00 %1%, #00f").arg(QString(400, QLatin1Char('7')))
        << "опорный цвет 1: число \"777";
    QTest::newRow("400 digits after the point")
        << QStringLiteral("#f00 1.%1%, #00f").arg(QString(400, QLatin1Char('3')))
        << "слишком длинное (нужно не больше 40 цифр)";
    QTest::newRow("a thousand and one stops")
        << (QStringList(1001, QStringLiteral("#f00"))).join(QLatin1String(", "))
        << "в градиенте не больше 1000 опорных цветов, дано 1001";
    QTest::newRow("no percent sign") << "#f00 40, #00f"
                                     << "опорный цвет 1: место \"40\" — не проценты";
    QTest::newRow("not a number") << "#f00 4x%, #00f"
                                  << "опорный цвет 1: плохое число \"4x%\"";
    QTest::newRow("exponent") << "#f00 1e1%, #00f"
                              << "опорный цвет 1: плохое число \"1e1%\"";
    QTest::newRow("two dots") << "#f00 1.2.3%, #00f"
                              << "опорный цвет 1: плохое число \"1.2.3%\"";
    QTest::newRow("bare dot") << "#f00 .%, #00f"
                              << "опорный цвет 1: плохое число \".%\"";
    // What follows the colour is read as one number, so a second position makes it malformed.
    QTest::newRow("two positions") << "#f00 10% 20%, #00f"
                                   << "опорный цвет 1: плохое число \"10% 20%\"";
    // The decimal comma ends the item, which leaves a bare 12 without a percent sign. The message
    // is therefore about the missing percent, not about a bad number.
    QTest::newRow("comma decimal") << "#f00 12,5%, #00f"
                                   << "опорный цвет 1: место \"12\" — не";
}

void TestGradient::parseStopsErrors() {
    QFETCH(QString, stops);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!ParseStops(stops, &error));
    // Looks for a fragment, so rows may give just the telling part of a message.
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!ParseStops(stops)); // no error wanted is fine too
}

void TestGradient::formatStopsRoundTrip_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<QString>("canonical");
    // Colours may come without a hash sign and in either case. A stop given without a position is
    // written without one, not with the position it would be drawn at.
    QTest::newRow("spacing and case") << " #F00 ,00ff00   40% ,#0000ff"
                                      << "#ff0000, #00ff00 40%, #0000ff";
    // Positions given outright are kept, even where they equal the defaults for the first and last
    // stop.
    QTest::newRow("short forms and ends") << "#000 0%, #fff 100%"
                                          << "#000000 0%, #ffffff 100%";
    QTest::newRow("decimals, never an exponent")
        << "#abc 12.5%, #def 0.0000001%, #123 99.999999%"
        << "#aabbcc 12.5%, #ddeeff 0.0000001%, #112233 99.999999%";
    QTest::newRow("leading dot and zeros") << "#f00 .5%, #00f 007%"
                                           << "#ff0000 0.5%, #0000ff 7%";
    // A signed zero is still in range, and is written as a plain one.
    QTest::newRow("minus zero") << "#f00 -0%, #00f -0.0%"
                                << "#ff0000 0%, #0000ff 0%";
    // Past the far limit every position draws alike, and is written as it.
    QTest::newRow("far past the ends")
        << "#f00 -1000000000000000000000000000000000000000%, #00f 99999500000000000%"
        << "#ff0000 -10000000%, #0000ff 10000000%";
    QTest::newRow("tabs") << "#f00\t10%,\t#00f"
                          << "#ff0000 10%, #0000ff";
}

void TestGradient::formatStopsRoundTrip() {
    QFETCH(QString, stops);
    QFETCH(QString, canonical);
    const std::optional<Gradient> g = ParseStops(stops);
    QVERIFY(g);
    QCOMPARE(FormatStops(*g), canonical);
    const std::optional<Gradient> again = ParseStops(canonical);
    QVERIFY(again);
    // Compares the stops themselves, not just the text. In the far-out row this shows that the
    // limit is applied on reading, since the limited text parses to the same positions.
    QCOMPARE(again->stops, g->stops);
}

void TestGradient::names() {
    const QStringList spaces{"srgb", "srgb-linear", "oklab", "oklch", "hsl", "hsv"};
    QStringList polar;
    for (const QString& name : spaces) {
        const std::optional<ColorSpace> space = ColorSpaceFromName(name);
        QVERIFY2(space, qPrintable(name));
        QCOMPARE(ColorSpaceName(*space), name);
        // Collects the spaces that report a hue, so the check after the loop catches one that is
        // misclassified as well as one left out.
        if (HasHue(*space))
            polar << name;
    }
    QCOMPARE(polar, (QStringList{"oklch", "hsl", "hsv"}));
    for (const char* latin : {"shorter", "longer", "increasing", "decreasing"}) {
        const QString name = QString::fromLatin1(latin);
        const std::optional<HueDirection> direction = HueDirectionFromName(name);
        QVERIFY2(direction, qPrintable(name));
        QCOMPARE(HueDirectionName(*direction), name);
    }
    // Names are matched exactly: a capital letter, a trailing space or a shortened form is
    // refused.
    for (const char* bad : {"", "SRGB", "lab", "srgb ", "rgb"})
        QVERIFY2(!ColorSpaceFromName(QString::fromLatin1(bad)), bad);
    for (const char* bad : {"", "short", "Longer", "clockwise"})
        QVERIFY2(!HueDirectionFromName(QString::fromLatin1(bad)), bad);
    QCOMPARE(Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255)).space, ColorSpace::Srgb);
    QCOMPARE(FormatStops(Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255))),
             QStringLiteral("#ff0000, #0000ff"));
}

// Reference values from the CSS Color 4 editors' own colour library
// (interpolation with its CSS gamut mapping), not from this code: the exact
// colour in 0..255 per channel and, where no channel is near a rounding tie,
// the 8-bit colour written.
void TestGradient::spaces_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("piece"); // of five: t = piece / 4
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("b");
    // An empty string skips the check of the written colour, as in rows where a channel such as
    // 127.5 could round either way.
    QTest::addColumn<QString>("hex");
    const int shorter = int(HueDirection::Shorter), longer = int(HueDirection::Longer);
    const int increasing = int(HueDirection::Increasing);
    const int decreasing = int(HueDirection::Decreasing);
    const int linear = int(ColorSpace::SrgbLinear), oklab = int(ColorSpace::Oklab);
    const int oklch = int(ColorSpace::Oklch), hsl = int(ColorSpace::Hsl);
    const int hsv = int(ColorSpace::Hsv);
    // Half of full linear light is encoded as about 0.735, or 187.5 of 255, so the middle is
    // brighter than a plain average of 127.5.
    QTest::newRow("srgb-linear red-blue middle")
        << "#f00, #00f" << linear << shorter << 2 << 187.5160 << 0.0 << 187.5160 << "#bc00bc";
    QTest::newRow("srgb-linear black-white quarter")
        << "#000, #fff" << linear << shorter << 1 << 136.9602 << 136.9602 << 136.9602 << "#898989";
    QTest::newRow("oklab red-blue quarter")
        << "#f00, #00f" << oklab << shorter << 1 << 197.8838 << 73.0201 << 108.9518 << "#c6496d";
    QTest::newRow("oklab red-blue middle")
        << "#f00, #00f" << oklab << shorter << 2 << 140.3625 << 83.0333 << 162.3077 << "#8c53a2";
    QTest::newRow("oklab yellow-blue middle")
        << "#ff0, #00f" << oklab << shorter << 2 << 107.7506 << 171.4534 << 199.0385 << "#6cabc7";
    QTest::newRow("oklab black-white quarter")
        << "#000, #fff" << oklab << shorter << 1 << 33.5324 << 33.5324 << 33.5324 << "#222222";
    // Neither stop has a hue, so even the longer direction has nothing to turn through and the
    // path stays grey.
    QTest::newRow("oklch black-white middle, both greys")
        << "#000, #fff" << oklch << longer << 2 << 99.0861 << 99.0861 << 99.0861 << "#636363";
    QTest::newRow("oklch red-blue shorter middle, gamut mapped")
        << "#f00, #00f" << oklch << shorter << 2 << 183.1668 << 0.0 << 190.1463 << "#b700be";
    QTest::newRow("oklch red-blue decreasing quarter")
        << "#f00, #00f" << oklch << decreasing << 1 << 227.7657 << 0.0 << 122.9636 << "#e4007b";
    QTest::newRow("oklch red-blue longer middle")
        << "#f00, #00f" << oklch << longer << 2 << 0.0 << 137.9140 << 14.0754 << "#008a0e";
    QTest::newRow("oklch red-blue increasing quarter")
        << "#f00, #00f" << oklch << increasing << 1 << 157.4527 << 116.5409 << 0.0 << "#9d7500";
    QTest::newRow("oklch red-lime shorter quarter")
        << "#f00, #0f0" << oklch << shorter << 1 << 236.7054 << 116.7964 << 0.0 << "#ed7500";
    QTest::newRow("oklch red-lime longer quarter")
        << "#f00, #0f0" << oklch << longer << 1 << 234.5571 << 67.7562 << 236.3441 << "#eb44ec";
    // From red to lime the shorter way is upward, so longer and decreasing take the same path and
    // this row repeats the values above.
    QTest::newRow("oklch red-lime decreasing quarter")
        << "#f00, #0f0" << oklch << decreasing << 1 << 234.5571 << 67.7562 << 236.3441 << "#eb44ec";
    QTest::newRow("oklch yellow-blue shorter quarter")
        << "#ff0, #00f" << oklch << shorter << 1 << 24.7350 << 241.5960 << 104.4781 << "#19f268";
    QTest::newRow("oklch yellow-blue longer middle")
        << "#ff0, #00f" << oklch << longer << 2 << 255.0 << 85.2346 << 138.2445 << "#ff558a";
    // Red is at 0 and blue at 240, so the shorter way goes down and passes magenta at 300. The
    // longer way in the next row passes green at 120.
    QTest::newRow("hsl red-blue shorter middle")
        << "#f00, #00f" << hsl << shorter << 2 << 255.0 << 0.0 << 255.0 << "#ff00ff";
    QTest::newRow("hsl red-blue longer middle")
        << "#f00, #00f" << hsl << longer << 2 << 0.0 << 255.0 << 0.0 << "#00ff00";
    QTest::newRow("hsl red-blue increasing quarter")
        << "#f00, #00f" << hsl << increasing << 1 << 255.0 << 255.0 << 0.0 << "#ffff00";
    // From 60 down to -120, a quarter of the way is 15 degrees, and 15 / 60 * 255 = 63.75 of
    // green.
    QTest::newRow("hsl yellow-blue decreasing quarter")
        << "#ff0, #00f" << hsl << decreasing << 1 << 255.0 << 63.75 << 0.0 << "#ff4000";
    // The hues are exactly 180 apart, a tie between the two ways; the expected path goes up
    // through 150.
    QTest::newRow("hsl yellow-blue shorter middle")
        << "#ff0, #00f" << hsl << shorter << 2 << 0.0 << 255.0 << 127.5 << "";
    QTest::newRow("hsv yellow-blue increasing quarter")
        << "#ff0, #00f" << hsv << increasing << 1 << 63.75 << 255.0 << 0.0 << "#40ff00";
    QTest::newRow("hsv red-lime longer middle")
        << "#f00, #0f0" << hsv << longer << 2 << 0.0 << 0.0 << 255.0 << "#0000ff";
    QTest::newRow("hsv red-blue decreasing middle")
        << "#f00, #00f" << hsv << decreasing << 2 << 255.0 << 0.0 << 255.0 << "#ff00ff";
    // A grey stop has no hue: it takes the other stop's, then the direction applies.
    QTest::newRow("oklch red-grey")
        << "#f00, #808080" << oklch << shorter << 2 << 197.7262 << 98.8727 << 85.5192 << "#c66356";
    QTest::newRow("oklch grey-blue")
        << "#808080, #00f" << oklch << shorter << 2 << 58.5271 << 100.2033 << 195.7756 << "#3b64c4";
    QTest::newRow("oklch white-blue")
        << "#fff, #00f" << oklch << shorter << 2 << 115.5188 << 162.7105 << 255.0 << "#74a3ff";
    QTest::newRow("oklch black-red")
        << "#000, #f00" << oklch << shorter << 2 << 99.0861 << 0.0 << 0.0 << "#630000";
    // Grey takes red's hue, so the two hues are equal and the longer way is a full turn. Halfway
    // it stands opposite red, hence the teal.
    QTest::newRow("oklch red-grey longer turns once")
        << "#f00, #808080" << oklch << longer << 2 << 0.0 << 151.6896 << 172.7881 << "#0098ad";
    QTest::newRow("hsl red-grey") << "#f00, #808080" << hsl << shorter << 2 << 191.375 << 64.125
                                  << 64.125 << "#bf4040";
    QTest::newRow("hsl white-blue")
        << "#fff, #00f" << hsl << shorter << 2 << 159.375 << 159.375 << 223.125 << "#9f9fdf";
    QTest::newRow("hsv grey-blue")
        << "#808080, #00f" << hsv << shorter << 2 << 95.75 << 95.75 << 191.5 << "";
    QTest::newRow("hsv black-red")
        << "#000, #f00" << hsv << shorter << 2 << 127.5 << 63.75 << 63.75 << "";
}

void TestGradient::spaces() {
    QFETCH(QString, stops);
    QFETCH(int, space);
    QFETCH(int, hue);
    QFETCH(int, piece);
    QFETCH(double, r);
    QFETCH(double, g);
    QFETCH(double, b);
    QFETCH(QString, hex);
    std::optional<Gradient> gradient = ParseStops(stops);
    QVERIFY(gradient);
    gradient->space = ColorSpace(space);
    gradient->hue = HueDirection(hue);
    const GradientSampler sampler(*gradient, 5);
    const Rgb exact = srgbOf(sampler.exactAt(piece));
    // The reference uses CSS's derivation of the OKLab matrices and stops its
    // chroma search at its own step: a few hundredths of a level apart.
    QVERIFY2(std::abs(exact.r - r) < 0.1 && std::abs(exact.g - g) < 0.1 &&
                 std::abs(exact.b - b) < 0.1,
             qPrintable(DescribeRgb(exact, 4)));
    // The written colour is compared without tolerance, so a stop or hue error too small for the
    // check above can still show here.
    if (!hex.isEmpty())
        QCOMPARE(FormatWebColor(sampler.colorAt(piece)), hex);
}

void TestGradient::greyStopsKeepTheirNeighbourHue_data() {
    QTest::addColumn<int>("space");
    QTest::newRow("oklch") << int(ColorSpace::Oklch);
    QTest::newRow("hsl") << int(ColorSpace::Hsl);
    QTest::newRow("hsv") << int(ColorSpace::Hsv);
}

// Through grey, white and black the hue stays the coloured stop's on each
// side: no piece wanders round the wheel.
void TestGradient::greyStopsKeepTheirNeighbourHue() {
    QFETCH(int, space);
    const Gradient g =
        stopsOf("#e03030, #777777, #3050e0, #ffffff, #30c040, #000000", ColorSpace(space));
    // The coloured stops are the first, third and fifth; the neutral ones between them have no hue
    // to expect.
    const double hues[] = {ToOklch(OklabOf(RgbColor(0xe0, 0x30, 0x30))).h,
                           ToOklch(OklabOf(RgbColor(0x30, 0x50, 0xe0))).h,
                           ToOklch(OklabOf(RgbColor(0x30, 0xc0, 0x40))).h};
    // Five segments of 200 steps put each stop exactly on a piece.
    const qsizetype n = 5 * 200 + 1;
    const GradientSampler sampler(g, n);
    for (qsizetype i = 0; i < n; ++i) {
        const Oklch lch = ToOklch(sampler.exactAt(i));
        if (lch.C < 0.03)
            continue; // too grey for its hue to show
        // Piece 1000 is the last stop itself; without the limit it would count as a sixth segment.
        const int segment = int(std::min<qsizetype>(i / 200, 4));
        // Picks the coloured end of the segment: 0 gives the first hue, 1 and 2 the second, 3 and
        // 4 the third.
        const double expected = hues[(segment + 1) / 2];
        // HSL and HSV keep their own hue, not OKLCH's: a few degrees of slack.
        QVERIFY2(
            HueDistance(lch.h, expected) < 12,
            qPrintable(
                QStringLiteral("piece %1: hue %2, stop hue %3").arg(i).arg(lch.h).arg(expected)));
    }
}

void TestGradient::runsAgreeWithPieceByPiece_data() {
    QTest::addColumn<int>("space");
    QTest::addColumn<qsizetype>("n");
    // Walks the enum by number, so the colour spaces have to stay consecutive, with Hsv last.
    for (int space = 0; space <= int(ColorSpace::Hsv); ++space) {
        const QByteArray name = ColorSpaceName(ColorSpace(space)).toLatin1();
        QTest::newRow(name + ", few pieces") << space << qsizetype(3001);
        QTest::newRow(name + ", many pieces") << space << qsizetype(250'003);
    }
}

// A writer walks forward and asks sameColorUntil for whole runs; every piece
// of a run must be the colour a lone lookup of that piece gives.
void TestGradient::runsAgreeWithPieceByPiece() {
    QFETCH(int, space);
    QFETCH(qsizetype, n);
    // Brings together a grey stop, a hard edge at 70 % and long turns of hue, the places where a
    // run is most likely to be cut wrongly.
    const Gradient g = stopsOf("#ff2000, #20ff00 30%, #808080, #2040ff 70%, #fff 70%, #e000c0",
                               ColorSpace(space), HueDirection::Longer);
    // Two samplers, so that what one remembers from walking forward cannot help the lookups made
    // on the other.
    const GradientSampler forward(g, n);
    const GradientSampler backward(g, n);
    QList<ColorValue> alone(n);
    for (qsizetype i = n - 1; i >= 0; --i) // backwards, so no run cache helps
        alone[i] = backward.colorAt(i);
    qsizetype runs = 0;
    for (qsizetype i = 0; i < n;) {
        const qsizetype end = forward.sameColorUntil(i);
        // The end is exclusive. It has to lie past i, or the loop would stand still, and within
        // the text.
        QVERIFY(end > i && end <= n);
        const ColorValue color = forward.colorAt(i);
        for (qsizetype j = i; j < end; ++j) {
            // Tests that a run has one colour, not that it is as long as it could be: neighbouring
            // runs may match, and only their total number is limited below.
            if (alone[j] != color)
                QFAIL(qPrintable(QStringLiteral("piece %1 of the run at %2: %3, alone %4")
                                     .arg(j)
                                     .arg(i)
                                     .arg(FormatWebColor(color), FormatWebColor(alone[j]))));
        }
        i = end;
        ++runs;
    }
    // Long texts have long runs: the point of asking for them.
    if (n > 100'000)
        QVERIFY2(runs < 20'000, qPrintable(QString::number(runs)));
    // The same for the exact colours that sameExactUntil groups.
    qsizetype exactRuns = 0;
    for (qsizetype i = 0; i < n; ++exactRuns) {
        const qsizetype end = forward.sameExactUntil(i);
        QVERIFY(end > i && end <= n);
        const Oklab exact = forward.exactAt(i);
        for (qsizetype j = i + 1; j < end; ++j) {
            const Oklab other = backward.exactAt(j);
            // Compares with no tolerance, because a caller may reuse the first piece's exact
            // colour for the whole run.
            if (other.L != exact.L || other.a != exact.a || other.b != exact.b)
                QFAIL(qPrintable(QStringLiteral("piece %1 of the exact run at %2").arg(j).arg(i)));
        }
        i = end;
    }
    if (n > 100'000 && ColorSpace(space) != ColorSpace::Srgb)
        QVERIFY2(exactRuns < 30'000, qPrintable(QString::number(exactRuns)));
}

void TestGradient::writtenColourIsTheExactOneRounded() {
    // Starts after plain sRGB, which truncates instead of rounding and is checked separately at
    // the end.
    for (int space = int(ColorSpace::SrgbLinear); space <= int(ColorSpace::Hsv); ++space) {
        const Gradient g = stopsOf("#ff2000, #20ff00, #2040ff, #e000c0", ColorSpace(space));
        const qsizetype n = 601;
        const GradientSampler sampler(g, n);
        for (qsizetype i = 0; i < n; ++i) {
            const Rgb exact = srgbOf(sampler.exactAt(i));
            const ColorValue color = sampler.colorAt(i);
            const double channels[3] = {exact.r, exact.g, exact.b};
            const int written[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
            for (int k = 0; k < 3; ++k) {
                // HSL often lands on x.5 exactly, which the trip through
                // OKLab may tip either way.
                const double tie = std::abs(channels[k] - std::floor(channels[k]) - 0.5);
                // If the exact channel is 127.50002 and 127 was written, the gap is just over a
                // half. That is allowed because the value lies within 0.0001 of a tie.
                const double slack = tie < 1e-4 ? 0.5 + 1e-4 : 0.5;
                QVERIFY2(std::abs(channels[k] - written[k]) <= slack,
                         qPrintable(QStringLiteral("%1 piece %2: %3 written as %4")
                                        .arg(ColorSpaceName(ColorSpace(space)))
                                        .arg(i)
                                        .arg(DescribeRgb(exact, 4), FormatWebColor(color))));
            }
        }
    }
    // srgb truncates toward the first colour; the exact colour is the true middle.
    const GradientSampler srgb(Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255)), 3);
    const Rgb middle = srgbOf(srgb.exactAt(1));
    QVERIFY2(std::abs(middle.r - 127.5) < 1e-4 && std::abs(middle.b - 127.5) < 1e-4,
             qPrintable(DescribeRgb(middle, 4)));
    // Each channel moves by 127.5 cut to 127, which leaves red at 128 and brings blue to 127.
    QCOMPARE(srgb.colorAt(1), RgbColor(128, 0, 127));
}

// Past 4097 pieces a segment finds its runs through fixed steps; a piece of a long
// text must still get the colour a short text gets at the same place.
void TestGradient::longSegmentsFollowTheExactGradient() {
    for (int space = int(ColorSpace::SrgbLinear); space <= int(ColorSpace::Hsv); ++space) {
        const Gradient g = stopsOf("#ff2000, #20ff00 30%, #2040ff, #e000c0", ColorSpace(space),
                                   HueDirection::Longer);
        // The long text has 1000 * 397 + 1 = 397001 pieces, so its piece j * 397 lies at the same
        // place as piece j of the short one. Its segments have over 100000 pieces each, those of
        // the short text 350 at most.
        const qsizetype shortN = 1001, stride = 397;
        const GradientSampler shortText(g, shortN);
        const GradientSampler longText(g, (shortN - 1) * stride + 1);
        for (qsizetype j = 0; j < shortN; ++j) {
            const ColorValue a = shortText.colorAt(j), b = longText.colorAt(j * stride);
            // One level of difference is allowed, since a tiny shift near a tie can round the
            // other way.
            const bool close = std::abs(RedOf(a) - RedOf(b)) <= 1 &&
                               std::abs(GreenOf(a) - GreenOf(b)) <= 1 &&
                               std::abs(BlueOf(a) - BlueOf(b)) <= 1;
            QVERIFY2(close, qPrintable(QStringLiteral("%1 at %2: %3 short, %4 long")
                                           .arg(ColorSpaceName(ColorSpace(space)))
                                           .arg(j)
                                           .arg(FormatWebColor(a), FormatWebColor(b))));
            // A tenth of a just-noticeable difference.
            const double error = DeltaEOK(shortText.exactAt(j), longText.exactAt(j * stride));
            // The check on unrounded colours is the stricter one: it would show a drift that
            // rounding to 8 bits hides.
            QVERIFY2(error < 0.002, qPrintable(QString::number(error)));
        }
    }
}

void TestGradient::longSegmentsAgainstCss_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<QList<double>>("positions"); // each stop's, as CSS fixes them up
    QTest::addColumn<int>("space");
    QTest::addColumn<qsizetype>("n");
    // For rows with just two stops and no positions, which CSS puts at the start and the end.
    const QList<double> ends = {0, 1};
    // Where the mapped colour jumps back a step, a run of one or a few
    // pieces comes between two of the colour before it.
    QTest::newRow("jumps a piece apart")
        << QStringLiteral("#00ff54, #00e9ff 0%, #ceff00, #00fcff 99.8%")
        << QList<double>{0, 0, 0.499, 0.998} << int(ColorSpace::Oklch) << qsizetype(10000);
    QTest::newRow("a short run between long ones, oklch")
        << QStringLiteral("#d2083d, #a89007") << ends << int(ColorSpace::Oklch) << qsizetype(34976);
    QTest::newRow("the same, further along") << QStringLiteral("#cb1d1f, #36947d") << ends
                                             << int(ColorSpace::Oklch) << qsizetype(194213);
    QTest::newRow("a short run between long ones, oklab")
        << QStringLiteral("#0a08e3, #1ce919") << ends << int(ColorSpace::Oklab) << qsizetype(57716);
}

// Long texts against CSS Color 4 computed here: every piece within rounding
// of its own exact colour.
void TestGradient::longSegmentsAgainstCss() {
    QFETCH(QString, stops);
    QFETCH(QList<double>, positions);
    QFETCH(int, space);
    QFETCH(qsizetype, n);
    const Gradient g = stopsOf(qPrintable(stops), ColorSpace(space));
    // The reference below uses one index for both lists, so a row with a missing position has to
    // fail before that.
    QCOMPARE(positions.size(), g.stops.size());
    const GradientSampler sampler(g, n);
    const auto exact = [&](double t) {
        // Searches from the back for the last stop at or before t, so where two stops share a
        // place the later one wins, as in the sampler.
        qsizetype k = positions.size() - 1;
        while (k > 0 && positions[k] > t)
            --k;
        if (k == positions.size() - 1)
            return css::displayed(css::lchOfHex(g.stops[k].color));
        // The divisor cannot be zero: the next stop lies beyond t and this one does not.
        const double u = (t - positions[k]) / (positions[k + 1] - positions[k]);
        // Anything but OKLCH is computed as OKLab, and between takes the shorter hue, so new rows
        // have to keep to these two spaces and coloured stops.
        return ColorSpace(space) == ColorSpace::Oklch
                   ? css::between(g.stops[k].color, g.stops[k + 1].color, u)
                   : css::betweenInOklab(g.stops[k].color, g.stops[k + 1].color, u);
    };
    double worst = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const css::Rgb3 want = exact(double(i) / double(n - 1));
        const ColorValue got = sampler.colorAt(i);
        // The worst of the three channels decides, so one wrong channel cannot hide behind two
        // good ones.
        const double off = std::max({std::abs(RedOf(got) - want.r), std::abs(GreenOf(got) - want.g),
                                     std::abs(BlueOf(got) - want.b)});
        worst = std::max(worst, off);
        // Half a level is the most that correct rounding can be off. Unlike the rounding test
        // above, this one gives no extra slack near a tie.
        QVERIFY2(off <= 0.5, qPrintable(QStringLiteral("piece %1: %2 against (%3, %4, %5)")
                                            .arg(i)
                                            .arg(FormatWebColor(got))
                                            .arg(want.r)
                                            .arg(want.g)
                                            .arg(want.b)));
    }
    qInfo("largest distance to the exact colour: %.4f of a step", worst);
}

// The piece, as a browser's colour library gives it.
void TestGradient::publishedLongSegmentPiece() {
    const Gradient g = stopsOf("#00ff54, #00e9ff 0%, #ceff00, #00fcff 99.8%", ColorSpace::Oklch);
    // Piece 8306 of 10000 lies at 8306 / 9999 = 0.8307, between the stops at 0.499 and 0.998. That
    // is (0.8307 - 0.499) / 0.499, or about 0.665 of the way.
    const css::Rgb3 published = css::between(RgbColor(0xce, 0xff, 0x00), RgbColor(0x00, 0xfc, 0xff),
                                             (8306.0 / 9999 - 0.499) / 0.499);
    // Checks the reference formulas of this file first, so a failure here points to them and not
    // to the sampler.
    QVERIFY2(
        std::abs(published.r - 9.73) < 0.01 && std::abs(published.g - 255) < 0.01 &&
            std::abs(published.b - 210.83) < 0.01,
        qPrintable(QStringLiteral("%1 %2 %3").arg(published.r).arg(published.g).arg(published.b)));
    // The same values rounded: 9.73 gives 10 and 210.83 gives 211.
    QCOMPARE(GradientSampler(g, 10000).colorAt(8306), RgbColor(10, 255, 211));
}

QTEST_APPLESS_MAIN(TestGradient)
#include "tst_gradient.moc"
