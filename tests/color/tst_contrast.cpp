// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Contrast.h"
#include "color/WebColor.h"

#include <QTest>

#include <cmath>

using namespace huestrand;

namespace {

// Holds ContrastRatio, RelativeLuminance and LightnessContrast to published values. Rows keep
// colours as hex text, and web turns them into a ColorValue just before the call; it does not
// check the parse, so a row's text must be a valid colour. The ratio is the same whichever colour
// comes first, while the lightness contrast has a sign and depends on which one is the text, so
// four of its pairs appear in both orders.
ColorValue web(const QString& text) {
    return *ParseWebColor(text);
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contrastRatio_data();
    void contrastRatio();
    void relativeLuminance();
    void lightnessContrast_data();
    void lightnessContrast();
};

// WCAG's ratio is the lighter luminance plus 0.05 over the darker plus 0.05: black and white give
// 1.05 / 0.05 = 21, in either order.
void TestContrast::contrastRatio_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("ratio"); // as published, to two decimals
    QTest::newRow("black on white") << "#000000"
                                    << "#ffffff" << 21.0;
    QTest::newRow("white on black") << "#ffffff"
                                    << "#000000" << 21.0;
    // This grey and the next lie on either side of 4.5, WCAG's minimum for normal text. Both would
    // read 4.5 at one decimal, so the ratio must not be rounded that far.
    QTest::newRow("#777 on white fails") << "#777"
                                         << "#fff" << 4.48;
    QTest::newRow("#767676 on white passes") << "#767676"
                                             << "#ffffff" << 4.54;
    QTest::newRow("#595959 on white") << "#595959"
                                      << "#ffffff" << 7.00;
    QTest::newRow("same colour") << "#3a7bd5"
                                 << "#3a7bd5" << 1.0;
    QTest::newRow("yellow on white") << "#ffff00"
                                     << "#ffffff" << 1.07;
    // Red's luminance is 0.2126, so the ratio is 0.2626 / 0.05 = 5.25.
    QTest::newRow("red on black") << "#ff0000"
                                  << "#000000" << 5.25;
    QTest::newRow("blue on white") << "#0000ff"
                                   << "#ffffff" << 8.59;
}

void TestContrast::contrastRatio() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, ratio);
    const double got = ContrastRatio(web(a), web(b));
    // Half a unit of the second decimal, the most that rounding the published value can hide.
    QVERIFY2(std::abs(got - ratio) < 0.005, qPrintable(QString::number(got, 'f', 6)));
}

void TestContrast::relativeLuminance() {
    // QCOMPARE's tolerance for doubles is relative, so against 0.0 only an exact zero passes.
    QCOMPARE(RelativeLuminance(colors::clBlack), 0.0);
    QVERIFY(std::abs(RelativeLuminance(colors::clWhite) - 1.0) < 1e-12);
    // Mid grey is a fifth of white's light, not half.
    QVERIFY(std::abs(RelativeLuminance(web("#808080")) - 0.21586) < 1e-5);
    // The linear segment near black: 10/255 is below the curve's knee.
    QVERIFY(std::abs(RelativeLuminance(web("#0a0a0a")) - 10 / 255.0 / 12.92) < 1e-12);
}

void TestContrast::lightnessContrast_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("lc");
    // APCA's reference values for its test pairs, text first.
    QTest::newRow("#888 on #fff") << "#888"
                                  << "#fff" << 63.056469930209424;
    // Swapping the colours does more than flip the sign: 63.06 becomes -68.54. Dark text on light
    // is positive, light text on dark negative.
    QTest::newRow("#fff on #888") << "#fff"
                                  << "#888" << -68.54146436644962;
    QTest::newRow("#000 on #aaa") << "#000"
                                  << "#aaa" << 58.146262578561334;
    QTest::newRow("#aaa on #000") << "#aaa"
                                  << "#000" << -56.24113336839742;
    QTest::newRow("#123 on #def") << "#123"
                                  << "#def" << 91.66830811481631;
    QTest::newRow("#def on #123") << "#def"
                                  << "#123" << -93.06770049484275;
    QTest::newRow("#123 on #444") << "#123"
                                  << "#444" << 8.32326136957393;
    QTest::newRow("#444 on #123") << "#444"
                                  << "#123" << -7.526878460278154;
    QTest::newRow("same colour") << "#777"
                                 << "#777" << 0.0;
    // Too small a difference to count is clipped to 0, not a small number.
    QTest::newRow("below the low clip") << "#777"
                                        << "#7a7a7a" << 0.0;
}

void TestContrast::lightnessContrast() {
    QFETCH(QString, text);
    QFETCH(QString, background);
    QFETCH(double, lc);
    const double got = LightnessContrast(web(text), web(background));
    // A failure prints 17 significant digits, enough to tell any two doubles apart.
    QVERIFY2(std::abs(got - lc) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
}

QTEST_APPLESS_MAIN(TestContrast)
#include "tst_contrast.moc"
