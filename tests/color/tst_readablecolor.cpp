// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Contrast.h"
#include "color/GamutMap.h"
#include "color/ReadableColor.h"
#include "color/WebColor.h"

#include "common/ColorChecks.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace huestrand;

namespace {

ColorValue web(const char* text) {
    return *ParseWebColor(QString::fromLatin1(text));
}

Oklch lchOf(ColorValue c) {
    return ToOklch(OklabOf(c));
}

ColorValue mapped(double lightness, const Oklch& origin) {
    return NearestColorValue(GamutMapToSrgb({lightness, origin.C, origin.h}));
}

// How far (ΔE_OK) rounding each channel to 8 bits can move a colour near
// this one: half a step in every channel at once.
double roundingRadius(ColorValue c) {
    const Oklab lab = OklabOf(c);
    const int channels[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
    double radius = 0;
    for (int i = 0; i < 3; ++i) {
        double widest = 0;
        for (int step : {-1, 1}) {
            int moved[3] = {channels[0], channels[1], channels[2]};
            moved[i] = std::clamp(moved[i] + step, 0, 255);
            widest =
                std::max(widest, DeltaEOK(lab, OklabOf(RgbColor(moved[0], moved[1], moved[2]))));
        }
        radius += widest / 2;
    }
    return radius;
}

QString describe(ColorValue color, ColorValue page, double ratio) {
    return QStringLiteral("%1 on %2 at %3")
        .arg(FormatWebColor(color), FormatWebColor(page))
        .arg(ratio);
}

} // namespace

class TestReadableColor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void greys_data();
    void greys();
    void blackOrWhiteAlwaysReaches();
    void unreachable();
    void property();
};

void TestReadableColor::greys_data() {
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("page");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("readable");
    // #777 is 4.48:1 on white and #767676 4.54:1: the next grey down.
    QTest::newRow("#777 down one step") << "#777777"
                                        << "#ffffff" << 4.5 << "#767676";
    QTest::newRow("white down to the same") << "#ffffff"
                                            << "#ffffff" << 4.5 << "#767676";
    QTest::newRow("already readable") << "#777777"
                                      << "#ffffff" << 4.4 << "#777777";
    QTest::newRow("black on white at 21") << "#000000"
                                          << "#ffffff" << 21.0 << "#000000";
    QTest::newRow("grey on black up to white") << "#808080"
                                               << "#000000" << 21.0 << "#ffffff";
    QTest::newRow("ratio 1 changes nothing") << "#fefefe"
                                             << "#ffffff" << 1.0 << "#fefefe";
}

void TestReadableColor::greys() {
    QFETCH(QString, color);
    QFETCH(QString, page);
    QFETCH(double, ratio);
    QFETCH(QString, readable);
    const std::optional<ColorValue> got =
        ReadableColor(*ParseWebColor(color), *ParseWebColor(page), ratio);
    QVERIFY(got);
    QCOMPARE(FormatWebColor(*got), readable);
}

void TestReadableColor::blackOrWhiteAlwaysReaches() {
    // 4.58:1 on the worst page of all; the worst 8-bit grey is a little better.
    double worst = 21;
    for (int v = 0; v < 256; ++v)
        worst = std::min(worst, BestContrastOn(RgbColor(v, v, v)));
    QVERIFY2(worst >= 4.58 && worst < 4.62, qPrintable(QString::number(worst)));
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        const ColorValue page(random.bounded(0x1000000u));
        QVERIFY(BestContrastOn(page) >= 4.58);
    }
}

void TestReadableColor::unreachable() {
    // On #777 black reaches 4.69:1 and white 4.48:1.
    const ColorValue page = web("#777777");
    QVERIFY(std::abs(BestContrastOn(page) - 4.69) < 0.01);
    QVERIFY(!ReadableColor(web("#ff0000"), page, 4.7));
    QCOMPARE(ReadableColor(web("#ff0000"), page, BestContrastOn(page)), colors::clBlack);
    QVERIFY(!ReadableColor(web("#000000"), web("#fefefe"), 21));
}

// Random colours on a few pages: every result reaches the ratio, a colour
// that reached it is kept, hue and chroma move no more than gamut mapping
// asks, and no lightness nearer to the colour's own would have done.
void TestReadableColor::property() {
    const ColorValue pages[] = {web("#ffffff"), web("#000000"), web("#e6eef5"), web("#1e1f22"),
                                web("#2b4a7a"), web("#fffbe6"), web("#808080"), web("#3a87c8")};
    const double ratios[] = {3, 4.5, 7};
    QRandomGenerator random(18);
    int moved = 0;
    for (const ColorValue page : pages) {
        for (const double ratio : ratios) {
            for (int i = 0; i < 300; ++i) {
                const ColorValue color(random.bounded(0x1000000u));
                const QString what = describe(color, page, ratio);
                const std::optional<ColorValue> got = ReadableColor(color, page, ratio);
                if (ratio > BestContrastOn(page)) {
                    QVERIFY2(!got, qPrintable(what));
                    continue;
                }
                QVERIFY2(got, qPrintable(what));
                QVERIFY2(ContrastRatio(*got, page) >= ratio - 1e-9, qPrintable(what));
                if (ContrastRatio(color, page) >= ratio) {
                    QVERIFY2(*got == color, qPrintable(what));
                    continue;
                }
                ++moved;
                const Oklch in = lchOf(color), out = lchOf(*got);
                if (in.C < 1e-4) { // a grey stays a grey
                    QVERIFY2(RedOf(*got) == GreenOf(*got) && GreenOf(*got) == BlueOf(*got),
                             qPrintable(what));
                    continue;
                }
                // The result is the gamut-mapped colour of the input's own
                // hue and chroma at some lightness, give or take 8-bit
                // rounding: the hue moves only as far as gamut mapping moves it.
                const Oklab gotLab = OklabOf(*got);
                double best = 1, lightness = 0;
                for (double l = out.L - 0.03; l <= out.L + 0.03; l += 2e-4) {
                    const double e = DeltaEOK(SrgbToOklab(GamutMapToSrgb({l, in.C, in.h})), gotLab);
                    if (e < best) {
                        best = e;
                        lightness = l;
                    }
                }
                QVERIFY2(best <= roundingRadius(*got) + 2e-4,
                         qPrintable(what + QStringLiteral(" is %1 from gamut mapped").arg(best)));
                // Where that lightness fits in sRGB, chroma stays but for
                // 8-bit rounding.
                if (InSrgbGamut(OklabToSrgb(FromOklch({lightness, in.C, in.h}))))
                    QVERIFY2(std::abs(out.C - in.C) < 0.006, qPrintable(what));
                QVERIFY2(out.C <= in.C + 0.006, qPrintable(what));
                // Nearest: every lightness clearly closer to the colour's own fails.
                const double distance = std::abs(lightness - in.L);
                for (int k = 1; k < 40; ++k) {
                    const double d = (distance - 0.004) * k / 40;
                    if (d <= 0)
                        break;
                    for (const double l : {in.L - d, in.L + d}) {
                        if (l < 0 || l > 1)
                            continue;
                        QVERIFY2(ContrastRatio(mapped(l, in), page) < ratio,
                                 qPrintable(what + QStringLiteral(" closer at L %1").arg(l)));
                    }
                }
            }
        }
    }
    QVERIFY(moved > 500);
}

QTEST_APPLESS_MAIN(TestReadableColor)
#include "tst_readablecolor.moc"
