// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/GamutMap.h"

#include "common/ColorChecks.h"

#include <QTest>

#include <cmath>

using namespace huestrand;

class TestGamutMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gamutMapping_data();
    void gamutMapping();
    void gamutMappingEnds();
};

void TestGamutMap::gamutMapping_data() {
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("C");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("b");
    // The CSS gamut mapping as the CSS Color 4 editors' own colour library
    // computes it, 0..1 per channel.
    QTest::newRow("orange far out") << 0.7 << 0.4 << 40.0 << 1.0 << 0.359285 << 0.0;
    QTest::newRow("light blue") << 0.9 << 0.3 << 250.0 << 0.730036 << 0.888340 << 1.0;
    QTest::newRow("green") << 0.5 << 0.5 << 140.0 << 0.0 << 0.479001 << 0.0;
    QTest::newRow("yellow near white") << 0.95 << 0.4 << 100.0 << 1.0 << 0.941142 << 0.158105;
    QTest::newRow("dark violet") << 0.3 << 0.3 << 300.0 << 0.249914 << 0.0 << 0.472356;
}

void TestGamutMap::gamutMapping() {
    QFETCH(double, L);
    QFETCH(double, C);
    QFETCH(double, h);
    QFETCH(double, r);
    QFETCH(double, g);
    QFETCH(double, b);
    const Oklch origin{L, C, h};
    const Rgb mapped = GamutMapToSrgb(origin);
    QVERIFY(InSrgbGamut(mapped));
    QVERIFY2(std::abs(mapped.r - r) < 2e-3 && std::abs(mapped.g - g) < 2e-3 &&
                 std::abs(mapped.b - b) < 2e-3,
             qPrintable(DescribeRgb(mapped, 6)));
    // Lightness and hue about kept (clipping the last step moves them a
    // little), chroma lowered: the clipped result is within a
    // just-noticeable difference of the colour at its own chroma.
    const Oklch result = ToOklch(SrgbToOklab(mapped));
    QVERIFY(result.C < C);
    QVERIFY2(HueDistance(result.h, h) < 15, qPrintable(QString::number(result.h)));
    const Oklab reduced = FromOklch({L, result.C, h});
    QVERIFY2(DeltaEOK(SrgbToOklab(mapped), reduced) <= 0.02 + 1e-3,
             qPrintable(QString::number(DeltaEOK(SrgbToOklab(mapped), reduced))));
    // Not what clipping each channel gives.
    const Rgb clipped = ClipToSrgb(OklabToSrgb(FromOklch(origin)));
    QVERIFY(DeltaEOK(SrgbToOklab(clipped), SrgbToOklab(mapped)) > 0.02);
}

void TestGamutMap::gamutMappingEnds() {
    const Rgb white = GamutMapToSrgb({1.2, 0.3, 50});
    QCOMPARE(NearestColorValue(white), colors::clWhite);
    QVERIFY(InSrgbGamut(white));
    QCOMPARE(NearestColorValue(GamutMapToSrgb({-0.1, 0.3, 50})), colors::clBlack);
    // A colour inside sRGB comes back as it is.
    const Rgb inside{0.2, 0.6, 0.4};
    const Rgb same = GamutMapToSrgb(ToOklch(SrgbToOklab(inside)));
    QVERIFY2(std::abs(same.r - inside.r) < 1e-6 && std::abs(same.g - inside.g) < 1e-6 &&
                 std::abs(same.b - inside.b) < 1e-6,
             qPrintable(DescribeRgb(same, 6)));
    // Slightly outside: within a JND of its clipped form, so clipped.
    const Oklch near = ToOklch(SrgbToOklab({1.004, 0.5, 0.2}));
    const Rgb nearMapped = GamutMapToSrgb(near);
    QVERIFY(std::abs(nearMapped.r - 1) < 1e-12 && std::abs(nearMapped.g - 0.5) < 1e-6);
}

QTEST_APPLESS_MAIN(TestGamutMap)
#include "tst_gamutmap.moc"
