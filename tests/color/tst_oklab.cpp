// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Oklab.h"

#include <QtTest>

using namespace huestrand;

// Reference values published with the OKLab definition and in CSS Color 4's
// worked examples, not computed by this code.
class TestOklab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void publishedValues_data();
    void publishedValues();
    void roundTripEveryGrey();
    void transferFunction_data();
    void transferFunction();
};

// White and black pin the ends of L with a and b at zero; the saturated rows give a and b both
// signs, so a swapped or negated axis shows.
void TestOklab::publishedValues_data() {
    QTest::addColumn<uint>("rgb"); // 0xRRGGBB
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::newRow("white") << 0xFFFFFFu << 1.0 << 0.0 << 0.0;
    QTest::newRow("black") << 0x000000u << 0.0 << 0.0 << 0.0;
    QTest::newRow("red") << 0xFF0000u << 0.62796 << 0.22486 << 0.12585;
    QTest::newRow("lime") << 0x00FF00u << 0.86644 << -0.23389 << 0.17950;
    QTest::newRow("blue") << 0x0000FFu << 0.45201 << -0.03246 << -0.31153;
    QTest::newRow("rebeccapurple") << 0x663399u << 0.44027 << 0.08818 << -0.13386;
}

void TestOklab::publishedValues() {
    QFETCH(uint, rgb);
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, b);
    const ColorValue color = RgbColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    // Both ways into Oklab, straight from the 8-bit colour and through its Rgb form, must meet the
    // same references.
    for (const Oklab lab : {OklabOf(color), SrgbToOklab(RgbOf(color))}) {
        QVERIFY2(std::abs(lab.L - L) < 5e-4, qPrintable(QString::number(lab.L)));
        QVERIFY2(std::abs(lab.a - a) < 5e-4, qPrintable(QString::number(lab.a)));
        QVERIFY2(std::abs(lab.b - b) < 5e-4, qPrintable(QString::number(lab.b)));
        // The way back starts from the computed lab, not from the rounded reference, and has to
        // hit the very same 8-bit colour.
        QCOMPARE(NearestColorValue(OklabToSrgb(lab)), color);
    }
}

void TestOklab::roundTripEveryGrey() {
    for (int v = 0; v < 256; ++v) {
        const ColorValue grey = RgbColor(v, v, v);
        const Oklch lch = ToOklch(OklabOf(grey));
        QVERIFY(lch.C < 1e-4); // a grey has no chroma, so no hue to speak of
        // The hue may be any angle here: with chroma under 1e-4 it moves a and b too little to
        // change the rounded channels.
        QCOMPARE(NearestColorValue(OklabToSrgb(FromOklch(lch))), grey);
    }
}

void TestOklab::transferFunction_data() {
    QTest::addColumn<double>("encoded");
    QTest::addColumn<double>("linear");
    // IEC 61966-2-1 breakpoints and a mid value.
    QTest::newRow("zero") << 0.0 << 0.0;
    // The end of the straight part of the curve, about 0.0031308 linear. The power part has to
    // meet it there, in both directions.
    QTest::newRow("toe") << 0.04045 << 0.04045 / 12.92;
    QTest::newRow("half") << 0.5 << 0.21404;
    QTest::newRow("one") << 1.0 << 1.0;
    // The curve is odd, so colours outside sRGB with negative channels keep their sign. Extending
    // the straight part below zero would give -0.5 / 12.92 = -0.0387 instead.
    QTest::newRow("negative mirrors") << -0.5 << -0.21404;
}

void TestOklab::transferFunction() {
    QFETCH(double, encoded);
    QFETCH(double, linear);
    // Each row is used both ways. The limit 1e-5 leaves room for 0.21404 being rounded to five
    // decimals.
    QVERIFY(std::abs(SrgbToLinear(encoded) - linear) < 1e-5);
    QVERIFY(std::abs(LinearToSrgb(linear) - encoded) < 1e-5);
}

QTEST_APPLESS_MAIN(TestOklab)
#include "tst_oklab.moc"
