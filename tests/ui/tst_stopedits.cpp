// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Oklab.h"
#include "gradient/Gradient.h"
#include "ui/StopEdits.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace huestrand;

// Draws random colour stops for gradients of two, four and eight stops, 2000 draws each, and holds
// each stop against the first of its draw in Oklab lightness and chroma. The seed alone decides a
// draw, so a failure can be repeated.
class TestStopEdits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void randomStopsShareLightnessAndChroma_data();
    void randomStopsShareLightnessAndChroma();
};

void TestStopEdits::randomStopsShareLightnessAndChroma_data() {
    QTest::addColumn<int>("stops");
    for (int n : {2, 4, 8})
        QTest::addRow("%d stops", n) << n;
}

// Every draw, not nearly every: the hues that sRGB holds least of (cyan,
// blue) come up in a few draws of a hundred.
void TestStopEdits::randomStopsShareLightnessAndChroma() {
    QFETCH(int, stops);
    Gradient gradient;
    gradient.stops.resize(stops);
    for (quint32 seed = 1; seed <= 2000; ++seed) {
        QRandomGenerator random(seed);
        const Gradient made = RandomPleasantStops(gradient, random);
        QCOMPARE(made.stops.size(), stops);
        const Oklch first = ToOklch(OklabOf(made.stops.first().color));
        for (const GradientStop& stop : made.stops) {
            const Oklch lch = ToOklch(OklabOf(stop.color));
            // Names the seed and the stops, all that is needed to look at a failed draw again.
            const QByteArray where =
                "seed " + QByteArray::number(seed) + ": " + FormatStops(made).toUtf8();
            QVERIFY2(std::abs(lch.L - first.L) < 0.01, where.constData());
            QVERIFY2(std::abs(lch.C - first.C) < 0.015, where.constData());
            // Equal chroma alone would also let through a draw of nothing but greys, so there is a
            // floor as well.
            QVERIFY2(lch.C > 0.07, where.constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestStopEdits)
#include "tst_stopedits.moc"
