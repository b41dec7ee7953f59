// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/ColorVision.h"
#include "color/WebColor.h"

#include "common/ColorChecks.h"

#include <QTest>

#include <cmath>

using namespace huestrand;

// Checks the simulation of colour deficiencies at two levels. primaries feeds SimulateLinear
// single linear channels and compares with matrix columns almost exactly; colors takes
// SimulateColorVision from hex text to hex text, so encoding, clamping and rounding count too.
// greysStayGrey and names loop over kColorVisions, so a deficiency added there is tested without a
// new row. The declaration here lets ColorVision be a column type of the data tables.
Q_DECLARE_METATYPE(huestrand::ColorVision)

class TestColorVision : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void primaries_data();
    void primaries();
    void colors_data();
    void colors();
    void greysStayGrey();
    void names();
};

void TestColorVision::primaries_data() {
    QTest::addColumn<ColorVision>("vision");
    QTest::addColumn<int>("primary"); // 0 red, 1 green, 2 blue
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("b");
    // A linear primary comes out as a column of the paper's matrix for
    // severity 1.0.
    QTest::newRow("protanopia red")
        << ColorVision::Protanopia << 0 << 0.152286 << 0.114503 << -0.003882;
    // A result may leave 0..1 on both sides, here -0.204868 and 1.051998, so SimulateLinear has to
    // return it unclamped.
    QTest::newRow("protanopia blue")
        << ColorVision::Protanopia << 2 << -0.204868 << 0.099216 << 1.051998;
    QTest::newRow("deuteranopia red")
        << ColorVision::Deuteranopia << 0 << 0.367322 << 0.280085 << -0.011820;
    QTest::newRow("deuteranopia green")
        << ColorVision::Deuteranopia << 1 << 0.860646 << 0.672501 << 0.042940;
    QTest::newRow("tritanopia green")
        << ColorVision::Tritanopia << 1 << -0.076749 << 0.930809 << 0.691367;
    QTest::newRow("tritanopia blue")
        << ColorVision::Tritanopia << 2 << -0.178779 << 0.147602 << 0.303900;
    // All three channels get the same value, the weight of green in luminance.
    QTest::newRow("achromatopsia green")
        << ColorVision::Achromatopsia << 1 << 0.7152 << 0.7152 << 0.7152;
}

void TestColorVision::primaries() {
    QFETCH(ColorVision, vision);
    QFETCH(int, primary);
    QFETCH(double, r);
    QFETCH(double, g);
    QFETCH(double, b);
    // One channel at full and the others at 0 pick out a single column of the matrix.
    const Rgb in{primary == 0 ? 1.0 : 0.0, primary == 1 ? 1.0 : 0.0, primary == 2 ? 1.0 : 0.0};
    const Rgb out = SimulateLinear(vision, in);
    // The tolerance only leaves room for floating-point error; a matrix entry off in its sixth
    // decimal fails.
    QVERIFY2(std::abs(out.r - r) < 1e-12 && std::abs(out.g - g) < 1e-12 &&
                 std::abs(out.b - b) < 1e-12,
             qPrintable(DescribeRgb(out, 6)));
}

// Pure red is linear (1, 0, 0), so protanopia turns it into the column 0.152286, 0.114503,
// -0.003882 of primaries_data. The negative becomes 0, and encoding as sRGB gives 109, 95 and 0,
// which is #6d5f00.
void TestColorVision::colors_data() {
    QTest::addColumn<ColorVision>("vision");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("seen");
    // Worked through the paper's matrices on linear light by a separate
    // script, negative channels clamped to 0.
    QTest::newRow("protanopia red") << ColorVision::Protanopia << "#ff0000"
                                    << "#6d5f00";
    // Rows of the matrix sum to 1, so red comes to 1 - 0.152286 + 0.204868 = 1.052582, which is
    // clamped to ff.
    QTest::newRow("protanopia green") << ColorVision::Protanopia << "#00ff00"
                                      << "#ffe500";
    QTest::newRow("protanopia orange") << ColorVision::Protanopia << "#ff8000"
                                       << "#a69100";
    QTest::newRow("deuteranopia red") << ColorVision::Deuteranopia << "#ff0000"
                                      << "#a39000";
    QTest::newRow("deuteranopia green") << ColorVision::Deuteranopia << "#00ff00"
                                        << "#efd63a";
    QTest::newRow("deuteranopia blue") << ColorVision::Deuteranopia << "#0000ff"
                                       << "#003dfb";
    QTest::newRow("tritanopia blue") << ColorVision::Tritanopia << "#0000ff"
                                     << "#006b96";
    QTest::newRow("tritanopia orange") << ColorVision::Tritanopia << "#ff8000"
                                       << "#ff626d";
    // Red's luminance weight 0.2126 encodes to about 127, or 7f, in every channel.
    QTest::newRow("achromatopsia red") << ColorVision::Achromatopsia << "#ff0000"
                                       << "#7f7f7f";
    QTest::newRow("achromatopsia orange") << ColorVision::Achromatopsia << "#ff8000"
                                          << "#a3a3a3";
}

void TestColorVision::colors() {
    QFETCH(ColorVision, vision);
    QFETCH(QString, color);
    QFETCH(QString, seen);
    // The parsed colour is used without a check, so each row's text must be a valid colour.
    const ColorValue got = SimulateColorVision(vision, *ParseWebColor(color));
    QCOMPARE(FormatWebColor(got), seen);
}

void TestColorVision::greysStayGrey() {
    // Each matrix row sums to 1, so no deficiency changes a grey.
    for (ColorVision vision : kColorVisions) {
        // Both ends and values between them; 1 lies on the linear part of the sRGB curve, 17 and
        // above on the power part. The match is exact, so decoding and encoding must return the
        // very same step.
        for (int v : {0, 1, 17, 128, 200, 255}) {
            const ColorValue grey = RgbColor(v, v, v);
            QCOMPARE(SimulateColorVision(vision, grey), grey);
        }
    }
}

void TestColorVision::names() {
    for (ColorVision vision : kColorVisions)
        QCOMPARE(ColorVisionFromName(ColorVisionName(vision)), std::optional(vision));
    // The round trip above would pass with any distinct names, so one spelling is fixed here; the
    // lookup minds case and refuses an empty name.
    QCOMPARE(ColorVisionFromName(QStringLiteral("deuteranopia")),
             std::optional(ColorVision::Deuteranopia));
    QCOMPARE(ColorVisionFromName(QStringLiteral("Protanopia")), std::nullopt);
    QCOMPARE(ColorVisionFromName(QString()), std::nullopt);
}

QTEST_APPLESS_MAIN(TestColorVision)
#include "tst_colorvision.moc"
