// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CliRun.h"

#include "color/ColorVision.h"
#include "color/Contrast.h"
#include "color/ReadableColor.h"
#include "color/WebColor.h"
#include "markup/DecodeCode.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using namespace huestrand;

namespace {

// The colour each character is drawn in, as the reader reads the code back
// (for a palette, the palette's colour).
QList<ColorValue> colorsOf(const QByteArray& code) {
    const std::optional<DecodeResult> decoded = DecodeGradientCode(code);
    if (!decoded)
        return {};
    const std::vector<ColorValue> colors = DecodedClusterColors(*decoded);
    return QList<ColorValue>(colors.begin(), colors.end());
}

QString randomColor(QRandomGenerator& random) {
    return FormatWebColor(ColorValue(random.bounded(0x1000000u)));
}

QByteArray figure(const QByteArray& line, const char* key) {
    const QByteArray prefix = QByteArray(key) + '=';
    for (const QByteArray& item : line.trimmed().split(' ')) {
        if (item.startsWith(prefix))
            return item.mid(prefix.size());
    }
    return QByteArray();
}

} // namespace

class TestCliLegibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void minContrastProperty_data();
    void minContrastProperty();
    void paletteKindsMeetTheRatio();
    void pageDefaultsToTheKinds();
    void unreachableContrast();
    void rejects_data();
    void rejects();
    void contrastFigures();
    void mergedStopsWarned();
    void simulates();
};

void TestCliLegibility::minContrastProperty_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("page");
    QTest::addColumn<double>("ratio");
    QTest::newRow("bbcode on white, 4.5") << "bbcode"
                                          << "#ffffff" << 4.5;
    QTest::newRow("bbcode on a dark forum, 7") << "bbcode"
                                               << "#1e1f22" << 7.0;
    QTest::newRow("bbcode on a mid page, 3") << "bbcode"
                                             << "#808080" << 3.0;
    QTest::newRow("terminal on its black, 4.5") << "ansi"
                                                << "" << 4.5;
    // Where only a few colours can be drawn, the one drawn reaches the ratio.
    QTest::newRow("256 colours on black, 4.5") << "ansi256"
                                               << "" << 4.5;
    QTest::newRow("256 colours on white, 7") << "ansi256"
                                             << "#ffffff" << 7.0;
}

// Random gradients: every piece written reaches the ratio, every piece that
// reached it already is written as it was, and every other piece is the
// core's readable colour of the one it replaces.
void TestCliLegibility::minContrastProperty() {
    QFETCH(QString, code);
    QFETCH(QString, page);
    QFETCH(double, ratio);
    const ColorValue pageColor = page.isEmpty() ? colors::clBlack : *ParseWebColor(page);
    QRandomGenerator random(1812);
    // No white space: a terminal writes no colour for it, so characters
    // would not pair up between the two codes read back.
    const QByteArray text = "Градиент,который_читается:abcdefghij";
    int moved = 0;
    for (int i = 0; i < 40; ++i) {
        const QString stops = randomColor(random) + QStringLiteral(", ") + randomColor(random) +
                              QStringLiteral(", ") + randomColor(random);
        QStringList args{"--code", code, "--stops", stops, "--space", "oklch"};
        const Run plain = runCli(args + QStringList{QString::fromUtf8(text)});
        if (!page.isEmpty())
            args << "--page" << page;
        args << "--min-contrast" << QString::number(ratio);
        const Run readable = runCli(args + QStringList{QString::fromUtf8(text)});
        QCOMPARE(readable.status, 0);
        const QList<ColorValue> before = colorsOf(plain.out), after = colorsOf(readable.out);
        QCOMPARE(after.size(), before.size());
        QVERIFY(!after.isEmpty());
        for (qsizetype k = 0; k < after.size(); ++k) {
            const QString what = stops + QStringLiteral(" piece %1").arg(k);
            QVERIFY2(ContrastRatio(after[k], pageColor) >= ratio - 1e-9, qPrintable(what));
            if (ContrastRatio(before[k], pageColor) >= ratio) {
                QVERIFY2(after[k] == before[k], qPrintable(what));
            } else {
                ++moved;
                if (code == QLatin1String("bbcode") || code == QLatin1String("ansi"))
                    QVERIFY2(after[k] == ReadableColor(before[k], pageColor, ratio),
                             qPrintable(what));
            }
        }
    }
    QVERIFY(moved > 0);
}

// The chat's and IRC's few colours are read back by their standard values,
// not the palette the writer draws with: the writer's own figures count.
void TestCliLegibility::paletteKindsMeetTheRatio() {
    QRandomGenerator random(17);
    for (const char* kind : {"discord", "irc"}) {
        for (int i = 0; i < 20; ++i) {
            const QString stops = randomColor(random) + QStringLiteral(", ") + randomColor(random);
            const Run run = runCli({"--code", kind, "--stops", stops, "--page", "#2b2d31",
                                    "--min-contrast", "4.5", "--stats", "Hello,world"});
            QCOMPARE(run.status, 0);
            const QByteArray line = run.err.split('\n').constFirst();
            QVERIFY2(figure(line, "below") == "0", line.constData());
            QVERIFY2(figure(line, "min_contrast").split('@').constFirst().toDouble() >= 4.5,
                     line.constData());
        }
    }
}

void TestCliLegibility::pageDefaultsToTheKinds() {
    // Black to white: on the web's white page the white end is moved, on
    // the terminal's black page the black end.
    const Run web = runCli({"--code", "bbcode", "--min-contrast", "4.5", "abc"});
    QCOMPARE(colorsOf(web.out).constFirst(), colors::clBlack);
    QVERIFY(colorsOf(web.out).constLast() != colors::clWhite);
    for (const char* kind : {"ansi", "ansi256", "discord"}) {
        const Run terminal = runCli({"--code", kind, "--min-contrast", "4.5", "abc"});
        QVERIFY2(ContrastRatio(colorsOf(terminal.out).constFirst(), colors::clBlack) >= 4.5, kind);
    }
    // A page alone changes no byte of the code.
    QCOMPARE(runCli({"--page", "#1e1f22", "Привет"}).out, runCli({"Привет"}).out);
    QCOMPARE(runCli({"--page", "navy", "--stats", "Привет"}).out, runCli({"Привет"}).out);
}

void TestCliLegibility::unreachableContrast() {
    // On #777 black reaches 4.6875:1 and white less.
    const Run tooMuch = runCli({"--page", "#777", "--min-contrast", "4.7", "abc"});
    QCOMPARE(tooMuch.status, 3);
    QVERIFY(tooMuch.out.isEmpty());
    QVERIFY2(tooMuch.err.contains("4.68:1"), tooMuch.err.constData());
    QVERIFY(tooMuch.err.endsWith('\n') && tooMuch.err.count('\n') == 1);
    // The ratio it names can be met.
    const Run named =
        runCli({"--page", "#777", "--min-contrast", "4.68", "--code", "bbcode", "abc"});
    QCOMPARE(named.status, 0);
    for (ColorValue c : colorsOf(named.out))
        QCOMPARE(c, colors::clBlack);
    QCOMPARE(runCli({"--min-contrast", "21", "abc"}).status, 0);
    QCOMPARE(runCli({"--page", "#fefefe", "--min-contrast", "21", "abc"}).status, 3);
}

void TestCliLegibility::rejects_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("ratio under 1")
        << QStringList{"--min-contrast", "0.5", "ab"} << QByteArray("\"0.5\" for --min-contrast");
    QTest::newRow("ratio over 21")
        << QStringList{"--min-contrast", "21.5", "ab"} << QByteArray("\"21.5\"");
    QTest::newRow("ratio not a number")
        << QStringList{"--min-contrast", "nan", "ab"} << QByteArray("\"nan\"");
    QTest::newRow("bad page") << QStringList{"--page", "#12", "ab"}
                              << QByteArray("\"#12\" for --page");
    QTest::newRow("see-through page")
        << QStringList{"--page", "#ffffff80", "ab"} << QByteArray("--page");
    QTest::newRow("unknown vision") << QStringList{"--simulate", "colourblind", "ab"}
                                    << QByteArray("\"colourblind\" for --simulate");
    QTest::newRow("with decode") << QStringList{"--decode", "--min-contrast", "4.5"}
                                 << QByteArray("--min-contrast cannot go with --decode");
}

void TestCliLegibility::rejects() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const Run run = runCli(args);
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(message), run.err.constData());
}

void TestCliLegibility::contrastFigures() {
    // Black, a white space, mid olive, yellow: yellow on white is 1.07:1, the
    // lowest, at character 4; the space is not counted among the two below.
    const Run run =
        runCli({"--code", "bbcode", "--stops", "#000, #fff, #808000, #ff0", "--stats", "a bc"});
    QCOMPARE(run.status, 0);
    const QByteArray line = run.err.split('\n').constFirst();
    QCOMPARE(figure(line, "min_contrast"), QByteArray("1.07@4:c"));
    QCOMPARE(figure(line, "below"), QByteArray("2"));
    QCOMPARE(
        figure(line, "min_lc"),
        QByteArray::number(
            LightnessContrast(*ParseWebColor(QStringLiteral("#ff0")), colors::clWhite), 'f', 1));
    // Clipped to 0 below APCA's low clip; a grey gives its own Lc.
    QCOMPARE(figure(line, "min_lc"), QByteArray("0.0"));
    const Run grey = runCli({"--from", "#000", "--to", "#777", "--stats", "ab"});
    QCOMPARE(
        figure(grey.err, "min_lc"),
        QByteArray::number(
            LightnessContrast(*ParseWebColor(QStringLiteral("#777")), colors::clWhite), 'f', 1));
    QVERIFY(figure(grey.err, "min_lc").toDouble() > 60);
    // The closest neighbours as any vision sees them, worked out by a
    // separate script: olive and yellow as tritanopia sees them.
    QCOMPARE(figure(line, "cvd_min_step"), QByteArray("0.3736"));
    // The threshold follows --min-contrast, and the fix leaves none below.
    const Run fixed = runCli({"--code", "bbcode", "--stops", "#000, #fff, #808000, #ff0", "--stats",
                              "--min-contrast", "7", "a bc"});
    const QByteArray fixedLine = fixed.err.split('\n').constFirst();
    QCOMPARE(figure(fixedLine, "below"), QByteArray("0"));
    QVERIFY(figure(fixedLine, "min_contrast").split('@').constFirst().toDouble() >= 7);
    // Nothing written, nothing measured.
    const Run one = runCli({"--stats", "a"});
    QVERIFY2(one.err.contains(" min_contrast=none min_lc=none below=0 "), one.err.constData());
}

void TestCliLegibility::mergedStopsWarned() {
    // Red and this olive are one colour to deuteranopia (ΔE OK 0.0096 by a
    // separate script), not to others.
    const Run run = runCli({"--stops", "#ff0000, #a39000, #0000ff", "--stats", "ab"});
    QCOMPARE(run.status, 0);
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(figure(lines[0], "cvd_min_step"), QByteArray("0.0096"));
    QVERIFY2(lines[1].startsWith("huestrand-cli: warning: stops 1 (#ff0000) and 2 (#a39000) look "
                                 "alike with deuteranopia"),
             lines[1].constData());
    // Stops the same to everyone are the user's own choice: no warning.
    const Run same = runCli({"--stops", "#ff0000, #ff0000, #0000ff", "--stats", "ab"});
    QCOMPARE(same.err.trimmed().count('\n'), 0);
    // Without --stats, nothing on standard error at all.
    QVERIFY(runCli({"--stops", "#ff0000, #a39000, #0000ff", "ab"}).err.isEmpty());
}

void TestCliLegibility::simulates() {
    const QStringList base{"--code", "ansi", "--stops", "#ff0000, #00ff00, #0000ff", "Hello!"};
    const QList<ColorValue> seen = colorsOf(runCli(base).out);
    QVERIFY(!seen.isEmpty());
    for (ColorVision vision : kColorVisions) {
        const QList<ColorValue> simulated =
            colorsOf(runCli(base + QStringList{"--simulate", ColorVisionName(vision)}).out);
        QCOMPARE(simulated.size(), seen.size());
        for (qsizetype i = 0; i < seen.size(); ++i)
            QCOMPARE(simulated[i], SimulateColorVision(vision, seen[i]));
    }
    // Made readable first, then seen.
    const QList<ColorValue> both = colorsOf(
        runCli(base + QStringList{"--min-contrast", "7", "--simulate", "achromatopsia"}).out);
    for (ColorValue c : both)
        QVERIFY(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c));
}

QTEST_MAIN(TestCliLegibility)
#include "tst_cli_legibility.moc"
