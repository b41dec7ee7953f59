// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Oklab.h"
#include "fitting/StopsFit.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace huestrand;

namespace {

std::vector<ColorValue> sampled(const Gradient& g, qsizetype n) {
    const GradientSampler sampler(g, n);
    std::vector<ColorValue> colors;
    for (qsizetype i = 0; i < n; ++i)
        colors.push_back(sampler.colorAt(i));
    return colors;
}

// The largest ΔE_OK between two lists, by a plain loop.
double largestError(const std::vector<ColorValue>& a, const std::vector<ColorValue>& b) {
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, DeltaEOK(OklabOf(a[i]), OklabOf(b[i])));
    return worst;
}

const ColorSpace kSpaces[] = {ColorSpace::Srgb,  ColorSpace::SrgbLinear, ColorSpace::Oklab,
                              ColorSpace::Oklch, ColorSpace::Hsl,        ColorSpace::Hsv};
const HueDirection kHues[] = {HueDirection::Shorter, HueDirection::Longer, HueDirection::Increasing,
                              HueDirection::Decreasing};

} // namespace

class TestStopsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ownColoursComeBackInEverySpace_data();
    void ownColoursComeBackInEverySpace();
    void otherwiseTheFitAndItsError();
};

void TestStopsFit::ownColoursComeBackInEverySpace_data() {
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("hue");
    for (const ColorSpace space : kSpaces) {
        for (const HueDirection hue : kHues) {
            if (!HasHue(space) && hue != HueDirection::Shorter)
                continue;
            QTest::newRow(
                qPrintable(ColorSpaceName(space) + QLatin1Char(' ') + HueDirectionName(hue)))
                << int(space) << int(hue);
        }
    }
}

// Random gradients of two to five stops, each on a cluster, in every space
// and hue direction: the stops found give every colour again.
void TestStopsFit::ownColoursComeBackInEverySpace() {
    QFETCH(int, space);
    QFETCH(int, hue);
    QRandomGenerator random(uint(31 * space + hue));
    for (int round = 0; round < 15; ++round) {
        const int stops = random.bounded(2, 6);
        const qsizetype n = (stops - 1) * random.bounded(1, 40) + 1;
        Gradient g;
        g.space = ColorSpace(space);
        g.hue = HueDirection(hue);
        for (int k = 0; k < stops; ++k)
            g.stops.append({RgbColor(random.bounded(256), random.bounded(256), random.bounded(256)),
                            std::nullopt});
        const std::vector<ColorValue> colors = sampled(g, n);
        const StopsFit fit = FitStops(colors);
        QVERIFY2(fit.exact, qPrintable(QStringLiteral("round %1: %2 in %3, error %4")
                                           .arg(round)
                                           .arg(FormatStops(g), ColorSpaceName(g.space))
                                           .arg(fit.maxError)));
        QCOMPARE(sampled(fit.gradient, n), colors);
        QCOMPARE(fit.maxError, 0.0);
    }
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
    QVERIFY(fit.maxError > 0);
    QCOMPARE(fit.maxError, largestError(sampled(fit.gradient, 60), colors));
    QCOMPARE(StopsFitError(fit.gradient, colors), fit.maxError);
}

QTEST_APPLESS_MAIN(TestStopsFit)
#include "tst_stopsfit.moc"
