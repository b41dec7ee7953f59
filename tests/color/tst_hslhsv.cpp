// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/HslHsv.h"

#include <QTest>

#include <cmath>

using namespace huestrand;

// Reference values by the standard conversions, from a colour library
// independent of this code: hue in degrees, the rest in percent.
class TestHslHsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a slot named with _data before its namesake and then calls the namesake once
    // for each row, so the two names must stay paired.
    void referenceValues_data();
    void referenceValues();
    void roundTripOverTheCube();
    void hueWraps();
};

// One hue column serves both models because HSL and HSV define hue the same way; saturation
// differs between them and has a column for each. Light cyan shows it: with channels from 0x80 to
// 0xFF, the same spread is 100% of what HSL allows at that lightness but 49.80% of the HSV value.
void TestHslHsv::referenceValues_data() {
    QTest::addColumn<uint>("rgb"); // 0xRRGGBB
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("hslS");
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("hsvS");
    QTest::addColumn<double>("v");
    QTest::newRow("olive") << 0xBFBF00u << 60.0 << 100.0 << 37.45 << 100.0 << 74.90;
    QTest::newRow("green") << 0x008000u << 120.0 << 100.0 << 25.10 << 100.0 << 50.20;
    QTest::newRow("light cyan") << 0x80FFFFu << 180.0 << 100.0 << 75.10 << 49.80 << 100.0;
    QTest::newRow("light blue") << 0x8080FFu << 240.0 << 100.0 << 75.10 << 49.80 << 100.0;
    QTest::newRow("purple") << 0xBF40BFu << 300.0 << 49.80 << 50.0 << 66.49 << 74.90;
    // Worked through: the channels are 160, 164 and 36, so green is the top and the spread is 128.
    // Hue is 60 * (2 + (36 - 160) / 128) = 61.88, HSL saturation 128 / 200, HSV saturation 128 /
    // 164.
    QTest::newRow("a0a424") << 0xA0A424u << 61.88 << 64.0 << 39.22 << 78.05 << 64.31;
    QTest::newRow("411bea") << 0x411BEAu << 251.01 << 83.13 << 51.18 << 88.46 << 91.76;
    QTest::newRow("1eac41") << 0x1EAC41u << 134.79 << 70.30 << 39.61 << 82.56 << 67.45;
    QTest::newRow("f0c80e") << 0xF0C80Eu << 49.38 << 88.98 << 49.80 << 94.17 << 94.12;
    QTest::newRow("b430e5") << 0xB430E5u << 283.76 << 77.68 << 54.31 << 79.04 << 89.80;
    QTest::newRow("ed7651, red is the top")
        << 0xED7651u << 14.23 << 81.25 << 62.35 << 65.82 << 92.94;
    // The raw hue is 60 * (0 - 16) / 255 = -3.76, which has to come out as 356.24 and not as a
    // negative angle.
    QTest::newRow("blue below green: hue near 360")
        << 0xFF0010u << 356.24 << 100.0 << 50.0 << 100.0 << 100.0;
    // With all channels equal the spread is zero, so hue is undefined by the formula; the
    // convention expected here is 0.
    QTest::newRow("grey has no saturation") << 0x808080u << 0.0 << 0.0 << 50.20 << 0.0 << 50.20;
    // Black and white are where the saturation divisors vanish: both models' for black, HSL's for
    // white. The result has to be 0, not NaN.
    QTest::newRow("black") << 0x000000u << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("white") << 0xFFFFFFu << 0.0 << 0.0 << 100.0 << 0.0 << 100.0;
}

void TestHslHsv::referenceValues() {
    QFETCH(uint, rgb);
    QFETCH(double, h);
    QFETCH(double, hslS);
    QFETCH(double, l);
    QFETCH(double, hsvS);
    QFETCH(double, v);
    // Here red is the top byte of a plain number, so the channels are unpacked by shifting and
    // scaled to 0..1.
    const Rgb c{(rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
    const Hsl hsl = ToHsl(c);
    const Hsv hsv = ToHsv(c);
    // Rounding to two decimals moves a reference by at most 0.005, so this leaves 0.001 to spare.
    // It applies to degrees and to percentages, hence the factor 100 on the fractions below.
    constexpr double tolerance = 0.006; // the references are to two decimals
    QVERIFY2(std::abs(hsl.h - h) < tolerance && std::abs(hsl.s * 100 - hslS) < tolerance &&
                 std::abs(hsl.l * 100 - l) < tolerance,
             qPrintable(QStringLiteral("hsl %1 %2 %3").arg(hsl.h).arg(hsl.s).arg(hsl.l)));
    QVERIFY2(std::abs(hsv.h - h) < tolerance && std::abs(hsv.s * 100 - hsvS) < tolerance &&
                 std::abs(hsv.v * 100 - v) < tolerance,
             qPrintable(QStringLiteral("hsv %1 %2 %3").arg(hsv.h).arg(hsv.s).arg(hsv.v)));
}

// The steps 15, 17 and 5 all divide 255, so each channel reaches both 0 and 255 and the cube's
// corners and edges are covered, in 18 * 16 * 52 = 14976 colours.
void TestHslHsv::roundTripOverTheCube() {
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 5) {
                const Rgb c{r / 255.0, g / 255.0, b / 255.0};
                // Both models go through the same check; 1e-12 allows for double rounding only, so
                // nothing on the way may be quantized.
                for (const Rgb back : {FromHsl(ToHsl(c)), FromHsv(ToHsv(c))}) {
                    QVERIFY2(std::abs(back.r - c.r) < 1e-12 && std::abs(back.g - c.g) < 1e-12 &&
                                 std::abs(back.b - c.b) < 1e-12,
                             qPrintable(QStringLiteral("%1 %2 %3").arg(r).arg(g).arg(b)));
                }
            }
        }
    }
}

// Interpolated hues run past 360 or below 0; they mean the same colour.
void TestHslHsv::hueWraps() {
    // One turn too many in HSL (390) and one too few in HSV (-330) must both land on 30 degrees.
    const Rgb a = FromHsl({30 + 360, 0.8, 0.4}), b = FromHsl({30, 0.8, 0.4});
    const Rgb c = FromHsv({-330, 0.8, 0.4}), d = FromHsv({30, 0.8, 0.4});
    QVERIFY(std::abs(a.r - b.r) < 1e-12 && std::abs(a.g - b.g) < 1e-12 &&
            std::abs(a.b - b.b) < 1e-12);
    QVERIFY(std::abs(c.r - d.r) < 1e-12 && std::abs(c.g - d.g) < 1e-12 &&
            std::abs(c.b - d.b) < 1e-12);
    // Agreement alone would not show that the colour is right, so the HSL one is also checked by
    // hand: chroma (1 - |2 * 0.4 - 1|) * 0.8 = 0.64, lowest channel 0.4 - 0.32 = 0.08, and at 30
    // degrees green sits halfway up, at 0.4.
    QVERIFY(std::abs(b.r - 0.72) < 1e-12 && std::abs(b.g - 0.4) < 1e-12 &&
            std::abs(b.b - 0.08) < 1e-12);
}

QTEST_APPLESS_MAIN(TestHslHsv)
#include "tst_hslhsv.moc"
