// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One piece's colour worked out alone is the sampler's colour for it.

#include "color/WebColor.h"
#include "gradient/Gradient.h"
#include "gradient/PieceColor.h"

#include <QTest>

using namespace huestrand;

// Checks that two ways of colouring a gradient agree exactly, piece by piece. Each data row gives
// a stop list and a piece count; the test parses the stops once, then for every colour space and
// applicable hue direction builds a GradientSampler and a PieceColors from the same gradient and
// compares them at each index.
class TestPieceColor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with the test by the _data suffix, so the two names must change together.
    void sameAsTheSampler_data();
    void sameAsTheSampler();
};

void TestPieceColor::sameAsTheSampler_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("pieces");
    QTest::newRow("two stops") << QStringLiteral("#ff0000, #0000ff") << 37;
    QTest::newRow("one piece") << QStringLiteral("#ff0000, #0000ff") << 1;
    QTest::newRow("positions") << QStringLiteral("#123456, #fe0199 12.5%, #00ff00 70%, #ffffff")
                               << 1001;
    // Two stops share 40%, so the colour jumps there instead of blending.
    QTest::newRow("hard edge") << QStringLiteral("#ff0000, #ffff00 40%, #0000ff 40%, #00ffff")
                               << 250;
    QTest::newRow("outside the ends")
        << QStringLiteral("#ff0000 -50%, #00ff00, #0000ff 150%") << 300;
    QTest::newRow("stops at one end") << QStringLiteral("#ff0000, #00ff00 0%, #0000ff 0%") << 20;
    QTest::newRow("eight stops between pieces")
        << QStringLiteral("#ff0000, #ffa500, #ffff00, #00c000, #0080ff, #8000ff, #000000, #ffffff")
        << 3000;
    // Segments long enough that the sampler finds their runs from probes.
    QTest::newRow("long segments") << QStringLiteral("#ff8800, #00ff88, #8800ff") << 20001;
}

// Every piece, in every space and hue direction.
void TestPieceColor::sameAsTheSampler() {
    QFETCH(QString, stops);
    QFETCH(int, pieces);
    // Dereferenced at once, so every row's stop list must parse.
    Gradient g = *ParseStops(stops);
    for (const ColorSpace space : {ColorSpace::Srgb, ColorSpace::SrgbLinear, ColorSpace::Oklab,
                                   ColorSpace::Oklch, ColorSpace::Hsl, ColorSpace::Hsv}) {
        for (const HueDirection hue : {HueDirection::Shorter, HueDirection::Longer,
                                       HueDirection::Increasing, HueDirection::Decreasing}) {
            // A space without a hue runs once, with Shorter, rather than four times.
            if (!HasHue(space) && hue != HueDirection::Shorter)
                continue;
            g.space = space;
            g.hue = hue;
            const GradientSampler sampler(g, pieces);
            const PieceColors alone(g, pieces);
            for (qsizetype i = 0; i < pieces; ++i) {
                // No tolerance is allowed. QFAIL returns from the function, so the first mismatch
                // ends the row.
                if (alone.at(i) != sampler.colorAt(i))
                    QFAIL(qPrintable(
                        QStringLiteral("%1 %2, piece %3: %4, the sampler's %5")
                            .arg(ColorSpaceName(space), HueDirectionName(hue))
                            .arg(i)
                            .arg(FormatWebColor(alone.at(i)), FormatWebColor(sampler.colorAt(i)))));
            }
        }
    }
}

// The guiless main creates a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPieceColor)
#include "tst_piececolor.moc"
