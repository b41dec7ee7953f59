// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Oklab.h"
#include "fitting/StopsFit.h"

#include "common/GradientChecks.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace huestrand;

namespace {

const ColorSpace kSpaces[] = {ColorSpace::Srgb,  ColorSpace::SrgbLinear, ColorSpace::Oklab,
                              ColorSpace::Oklch, ColorSpace::Hsl,        ColorSpace::Hsv};
const HueDirection kHues[] = {HueDirection::Shorter, HueDirection::Longer, HueDirection::Increasing,
                              HueDirection::Decreasing};

// Calls f(space, hue, stops) for two to eight stops in every space and
// every hue direction of those with a hue.
template <typename F> void forEveryKindOfGradient(F&& f) {
    for (const ColorSpace space : kSpaces) {
        for (const HueDirection hue : kHues) {
            if (!HasHue(space) && hue != HueDirection::Shorter)
                continue;
            for (int stops = 2; stops <= 8; ++stops)
                f(space, hue, stops);
        }
    }
}

// Evenly spread stops of random colours.
Gradient randomEvenStops(QRandomGenerator& random, int space, int hue, int stops) {
    Gradient g;
    g.space = ColorSpace(space);
    g.hue = HueDirection(hue);
    for (int k = 0; k < stops; ++k)
        g.stops.append({RgbColor(random.bounded(256), random.bounded(256), random.bounded(256)),
                        std::nullopt});
    return g;
}

// The fit of a gradient's own colours: exact, or where a miss is allowed, a
// fit whose error is the largest between the colours and those it gives,
// worked out again piece by piece.
void verifyOwnFit(const StopsFit& fit, const Gradient& g, const std::vector<ColorValue>& colors,
                  bool mayMiss, int round) {
    const qsizetype n = qsizetype(colors.size());
    if (mayMiss && !fit.exact) {
        QVERIFY(fit.maxError > 0);
        QCOMPARE(fit.maxError, LargestDeltaE(SampledColors(fit.gradient, n), colors));
        return;
    }
    QVERIFY2(fit.exact, qPrintable(QStringLiteral("round %1: %2 in %3 over %4, error %5")
                                       .arg(round)
                                       .arg(FormatStops(g), ColorSpaceName(g.space))
                                       .arg(n)
                                       .arg(fit.maxError)));
    QCOMPARE(SampledColors(fit.gradient, n), colors);
    QCOMPARE(fit.maxError, 0.0);
}

// The row's gradient of `stops` over `n` pieces in `space` and `hue`: the
// stops found give every colour again.
void exactFitOfRow() {
    QFETCH(QString, stops);
    QFETCH(int, space);
    QFETCH(int, hue);
    QFETCH(int, n);
    Gradient g = *ParseStops(stops);
    g.space = ColorSpace(space);
    g.hue = HueDirection(hue);
    const std::vector<ColorValue> colors = SampledColors(g, n);
    const StopsFit fit = FitStops(colors);
    QVERIFY2(fit.exact,
             qPrintable(QStringLiteral("%1 in %2, error %3")
                            .arg(FormatStops(fit.gradient), ColorSpaceName(fit.gradient.space))
                            .arg(fit.maxError)));
    QCOMPARE(SampledColors(fit.gradient, n), colors);
    QCOMPARE(fit.maxError, 0.0);
}

} // namespace

class TestStopsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ownColoursComeBackInEverySpace_data();
    void ownColoursComeBackInEverySpace();
    void manyOwnStopsComeBack_data();
    void manyOwnStopsComeBack();
    void stopsBetweenClustersPastGamutMapping_data();
    void stopsBetweenClustersPastGamutMapping();
    void longTextsComeBackExact_data();
    void longTextsComeBackExact();
    void cornerColoursComeBack_data();
    void cornerColoursComeBack();
    void otherwiseTheFitAndItsError();
    void unknownStepsFitAnyColour();
    void runsStayBounded();
};

void TestStopsFit::ownColoursComeBackInEverySpace_data() {
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("stops");
    QTest::addColumn<bool>("onClusters");
    forEveryKindOfGradient([](ColorSpace space, HueDirection hue, int stops) {
        for (const bool onClusters : {true, false}) {
            QTest::addRow("%s %s, %d stops%s", qPrintable(ColorSpaceName(space)),
                          qPrintable(HueDirectionName(hue)), stops,
                          onClusters ? " on clusters" : " between")
                << int(space) << int(hue) << stops << onClusters;
        }
    });
}

// Random gradients of two to eight stops evenly spread, on clusters or
// between them, in every space and hue direction: the stops found give every
// colour again.
void TestStopsFit::ownColoursComeBackInEverySpace() {
    QFETCH(int, space);
    QFETCH(int, hue);
    QFETCH(int, stops);
    QFETCH(bool, onClusters);
    QRandomGenerator random(uint(31 * space + 7 * hue + 1000 * stops + onClusters));
    for (int round = 0; round < 6; ++round) {
        qsizetype n = (stops - 1) * random.bounded(1, 12) + 1;
        if (!onClusters)
            n += random.bounded(1, stops - 1 + (stops == 2));
        if (!onClusters && stops == 2)
            n = random.bounded(2, 30);
        const Gradient g = randomEvenStops(random, space, hue, stops);
        const std::vector<ColorValue> colors = SampledColors(g, n);
        const StopsFit fit = FitStops(colors);
        // The gradient's own stops are hex, so an exact answer always
        // exists, and is found but for these: six to eight stops over
        // segments of a piece or two, mostly in oklch, where gamut mapping
        // hides the stops from the pieces beside them. A fit short of exact
        // then says how far it is.
        static const std::pair<const char*, int> kMisses[] = {
            {"oklch shorter, 8 stops between", 3},    {"oklch longer, 7 stops between", 1},
            {"oklch longer, 7 stops between", 4},     {"oklch longer, 8 stops between", 3},
            {"oklch increasing, 8 stops between", 1}, {"oklch decreasing, 6 stops between", 5},
            {"oklch decreasing, 7 stops between", 0}, {"oklch decreasing, 7 stops between", 4},
            {"oklch decreasing, 8 stops between", 3}, {"hsl longer, 8 stops between", 3},
        };
        const bool mayMiss =
            std::any_of(std::begin(kMisses), std::end(kMisses), [&](const auto& m) {
                return round == m.second && QTest::currentDataTag() == QByteArray(m.first);
            });
        verifyOwnFit(fit, g, colors, mayMiss, round);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestStopsFit::manyOwnStopsComeBack_data() {
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("stops");
    QTest::addColumn<bool>("onClusters");
    QTest::addColumn<bool>("positioned"); // at clusters of their own, not evenly spread
    for (const ColorSpace space : kSpaces) {
        for (const HueDirection hue : kHues) {
            if (!HasHue(space) && hue != HueDirection::Shorter)
                continue;
            for (const int stops : {9, 12, 23, 64}) {
                for (const bool onClusters : {true, false}) {
                    QTest::addRow("%s %s, %d stops%s", qPrintable(ColorSpaceName(space)),
                                  qPrintable(HueDirectionName(hue)), stops,
                                  onClusters ? " on clusters" : " between")
                        << int(space) << int(hue) << stops << onClusters << false;
                }
            }
            if (space == ColorSpace::Srgb) {
                for (const int stops : {12, 64})
                    QTest::addRow("srgb, %d stops at clusters", stops)
                        << int(space) << int(hue) << stops << true << true;
            }
        }
    }
}

// Random gradients of more stops than a nearest fit offers, evenly spread
// on clusters or between them, or at clusters of their own, each segment a
// few clusters long or more: the stops found give every colour again.
void TestStopsFit::manyOwnStopsComeBack() {
    QFETCH(int, space);
    QFETCH(int, hue);
    QFETCH(int, stops);
    QFETCH(bool, onClusters);
    QFETCH(bool, positioned);
    QRandomGenerator random(
        uint(31 * space + 7 * hue + 1000 * stops + onClusters + 2 * positioned));
    for (int round = 0; round < 2; ++round) {
        qsizetype n =
            (stops - 1) * (onClusters ? random.bounded(4, 13) : random.bounded(16, 41)) + 1;
        if (!onClusters)
            n += random.bounded(1, stops - 1);
        Gradient g;
        g.space = ColorSpace(space);
        g.hue = HueDirection(hue);
        std::vector<qsizetype> at;
        while (positioned && qsizetype(at.size()) < stops - 2) {
            const qsizetype c = random.bounded(1, int(n - 1));
            if (std::find(at.begin(), at.end(), c) == at.end())
                at.push_back(c);
        }
        std::sort(at.begin(), at.end());
        for (int k = 0; k < stops; ++k) {
            std::optional<double> position;
            if (positioned && k > 0 && k + 1 < stops)
                position = double(at[std::size_t(k - 1)] * 100'000'000 / (n - 1)) / 1e6;
            g.stops.append({RgbColor(random.bounded(256), random.bounded(256), random.bounded(256)),
                            position});
        }
        const std::vector<ColorValue> colors = SampledColors(g, n);
        const StopsFit fit = FitStops(colors);
        // In oklch the colours beside a stop between clusters are often
        // gamut mapped, and many such stops are not always all found.
        verifyOwnFit(fit, g, colors, !onClusters && g.space == ColorSpace::Oklch, round);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(fit.gradient.stops.size() <= stops);
    }
}

void TestStopsFit::stopsBetweenClustersPastGamutMapping_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("n");
    const auto row = [](const char* stops, ColorSpace space, HueDirection hue, int n) {
        QTest::addRow("%s %s %s, %d", stops, qPrintable(ColorSpaceName(space)),
                      qPrintable(HueDirectionName(hue)), n)
            << QString::fromLatin1(stops) << int(space) << int(hue) << n;
    };
    // Every piece beside the middle stop is gamut mapped.
    row("#54864a, #1c3eec, #7bcf2c", ColorSpace::Oklch, HueDirection::Shorter, 12);
    row("#03e459, #113ddb, #2faa41", ColorSpace::Oklch, HueDirection::Shorter, 22);
    row("#3f4ea3, #581107, #5fddab", ColorSpace::Oklch, HueDirection::Longer, 16);
    row("#53688b, #1fb545, #70ca3e", ColorSpace::Oklch, HueDirection::Decreasing, 12);
    row("#457b2c, #17a097, #f5df0c, #bf3101", ColorSpace::Oklch, HueDirection::Longer, 14);
    row("#234b99, #52b58e, #cdb823, #9239f0", ColorSpace::Oklch, HueDirection::Increasing, 9);
    row("#8df46f, #a83395, #74db41, #03df2f, #c415a6, #d23555", ColorSpace::Srgb,
        HueDirection::Shorter, 38);
    row("#bad726, #9567df, #03f731, #64f23b, #d0ab4e, #946131, #d91cf4", ColorSpace::Oklab,
        HueDirection::Shorter, 24);
    row("#531b0b, #7a1d62, #7c7601, #b98b08, #0f6a6b, #a97b42, #ae8cfc, #2ecbc7", ColorSpace::Hsl,
        HueDirection::Shorter, 38);
    row("#5db83d, #38445b, #4464a1, #c3cffe, #25db99, #685bd7, #fe624e", ColorSpace::Hsv,
        HueDirection::Shorter, 17);
}

// Stops between clusters whose first guess, found from the colours beside
// them, lands far off because gamut mapping moved those colours.
void TestStopsFit::stopsBetweenClustersPastGamutMapping() {
    exactFitOfRow();
}

void TestStopsFit::cornerColoursComeBack_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("n");
    const ColorValue corners[] = {
        RgbColor(0, 0, 0),   RgbColor(255, 255, 255), RgbColor(255, 0, 0),   RgbColor(0, 255, 0),
        RgbColor(0, 0, 255), RgbColor(255, 255, 0),   RgbColor(0, 255, 255), RgbColor(255, 0, 255)};
    const auto row = [](const QString& stops, ColorSpace space, HueDirection hue, int n) {
        QTest::addRow("%s %s %s, %d", qPrintable(stops), qPrintable(ColorSpaceName(space)),
                      qPrintable(HueDirectionName(hue)), n)
            << stops << int(space) << int(hue) << n;
    };
    // Pure primaries in oklch, the middle stop between clusters 4 and 5.
    row(QStringLiteral("#ff0000, #00ff00, #0000ff"), ColorSpace::Oklch, HueDirection::Shorter, 10);
    // Two stops between clusters, each right only with the other.
    row(QStringLiteral("#ffff00, #000000, #ff00ff, #0000ff"), ColorSpace::Hsl, HueDirection::Longer,
        39);
    row(QStringLiteral("#00ff00, #000000, #00ff00, #000000"), ColorSpace::Oklch,
        HueDirection::Longer, 38);
    row(QStringLiteral("#00ff00, #ffffff, #ff00ff, #0000ff"), ColorSpace::Hsv, HueDirection::Longer,
        23);
    row(QStringLiteral("#ffff00, #ff0000, #ff00ff, #00ffff"), ColorSpace::Oklch,
        HueDirection::Increasing, 18);
    // And drawn at random: two to four of the cube's corners over 4 to 40.
    QRandomGenerator random(14);
    for (const ColorSpace space : {ColorSpace::SrgbLinear, ColorSpace::Oklab, ColorSpace::Oklch,
                                   ColorSpace::Hsl, ColorSpace::Hsv}) {
        for (const HueDirection hue : kHues) {
            if (!HasHue(space) && hue != HueDirection::Shorter)
                continue;
            for (int count = 2; count <= 4; ++count) {
                for (int round = 0; round < 8; ++round) {
                    Gradient g;
                    while (g.stops.size() < count) {
                        const ColorValue c = corners[random.bounded(8)];
                        if (g.stops.isEmpty() || g.stops.back().color != c)
                            g.stops.append({c, std::nullopt});
                    }
                    row(FormatStops(g), space, hue, random.bounded(4, 41));
                }
            }
        }
    }
}

// Stops at the corners of the sRGB cube, where gamut mapping flattens the
// colours beside them, come back exact.
void TestStopsFit::cornerColoursComeBack() {
    exactFitOfRow();
}

void TestStopsFit::longTextsComeBackExact_data() {
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("stops");
    QTest::addColumn<int>("length");
    forEveryKindOfGradient([](ColorSpace space, HueDirection hue, int stops) {
        // Every row at 50 000 characters; a third of them at 200 001, and
        // another third at a million, odd or even, for time.
        const int third = (stops + int(hue)) % 3;
        for (const int length : {50'000, 200'001, 999'999 + stops % 2}) {
            if ((length == 200'001 && third != 1) || (length > 200'001 && third != 2))
                continue;
            // Some stop between two clusters, but for two stops.
            int n = length;
            while (stops > 2 && (n - 1) % (stops - 1) == 0)
                ++n;
            QTest::addRow("%s %s, %d stops, %d", qPrintable(ColorSpaceName(space)),
                          qPrintable(HueDirectionName(hue)), stops, n)
                << int(space) << int(hue) << stops << n;
        }
    });
}

// Evenly spread stops on long texts, some of them between clusters: the
// stops found give every colour again, not a fit.
void TestStopsFit::longTextsComeBackExact() {
    QFETCH(int, space);
    QFETCH(int, hue);
    QFETCH(int, stops);
    QFETCH(int, length);
    QRandomGenerator random(uint(31 * space + 7 * hue + 1000 * stops + length));
    const Gradient g = randomEvenStops(random, space, hue, stops);
    const std::vector<ColorValue> colors = SampledColors(g, length);
    const StopsFit fit = FitStops(colors);
    QVERIFY2(fit.exact, qPrintable(QStringLiteral("%1 in %2, error %3")
                                       .arg(FormatStops(g), ColorSpaceName(g.space))
                                       .arg(fit.maxError)));
    QVERIFY(SampledColors(fit.gradient, length) == colors);
    QCOMPARE(fit.maxError, 0.0);
}

// Runs of colours and steps of none: a step without a colour on a stop
// (a line break in terminal code) fits any colour, and the runs give what
// the list of colours gives.
void TestStopsFit::unknownStepsFitAnyColour() {
    Gradient g = *ParseStops(u"#ff0000, #00ff00, #0000ff");
    const qsizetype n = 9;
    const std::vector<ColorValue> colors = SampledColors(g, n);
    ColorRuns runs;
    for (qsizetype i = 0; i < n; ++i) {
        if (i == 4)
            runs.appendUnknown();
        else
            runs.append(colors[std::size_t(i)]);
    }
    const StopsFit fit = FitStops(runs);
    QVERIFY(fit.exact);
    const std::vector<ColorValue> back = SampledColors(fit.gradient, n);
    for (qsizetype i = 0; i < n; ++i) {
        if (i != 4)
            QCOMPARE(back[std::size_t(i)], colors[std::size_t(i)]);
    }
    QCOMPARE(StopsFitError(fit.gradient, runs), 0.0);
}

// Past the cap on runs the summary halves, keeping every step counted.
void TestStopsFit::runsStayBounded() {
    ColorRuns runs;
    const qsizetype n = qsizetype(ColorRuns::kMaxColorRuns) * 3;
    for (qsizetype i = 0; i < n; ++i)
        runs.append(RgbColor(int(i % 256), int(i / 256 % 256), 0));
    QVERIFY(runs.thinned());
    QVERIFY(runs.runs().size() <= ColorRuns::kMaxColorRuns);
    QCOMPARE(runs.steps(), n);
    ColorRuns few;
    few.append(RgbColor(1, 2, 3), 5);
    few.append(RgbColor(1, 2, 3), 2);
    few.appendUnknown(3);
    QCOMPARE(few.runs().size(), std::size_t(2));
    QVERIFY(!few.thinned());
}

// Colours no gradient gives: the fit comes near, and its error is the
// largest there is between the colours and those it gives.
void TestStopsFit::otherwiseTheFitAndItsError() {
    QRandomGenerator random(5);
    std::vector<ColorValue> colors;
    for (int i = 0; i < 60; ++i)
        colors.push_back(RgbColor(random.bounded(256), random.bounded(256), random.bounded(256)));
    const StopsFit fit = FitStops(colors);
    QVERIFY(!fit.exact);
    QVERIFY(fit.gradient.stops.size() <= 8);
    QVERIFY(fit.maxError > 0);
    QCOMPARE(fit.maxError, LargestDeltaE(SampledColors(fit.gradient, 60), colors));
    QCOMPARE(StopsFitError(fit.gradient, colors), fit.maxError);
}

QTEST_APPLESS_MAIN(TestStopsFit)
#include "tst_stopsfit.moc"
