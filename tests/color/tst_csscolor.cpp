// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/CssColor.h"
#include "color/Xterm256.h"

#include <QColor>
#include <QTest>

using namespace huestrand;

namespace {

QString hexOf(ColorValue c) {
    return QString::asprintf("%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

class TestCssColor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesAgreeWithQtsSvgTable();
    void parse_data();
    void parse();
    void xtermPalette_data();
    void xtermPalette();
};

// Qt's own table of the SVG colour names is an independent copy of the list.
void TestCssColor::namesAgreeWithQtsSvgTable() {
    int checked = 0;
    for (const QString& name : QColor::colorNames()) {
        if (name == QLatin1String("transparent"))
            continue;
        const std::optional<ColorValue> ours = CssNamedColor(name.toLatin1());
        QVERIFY2(ours, qPrintable(name));
        QCOMPARE(hexOf(*ours), QColor::fromString(name).name().mid(1));
        QCOMPARE(CssNamedColor(name.toUpper().toLatin1()), ours);
        ++checked;
    }
    QVERIFY(checked >= 147);
    QCOMPARE(CssNamedColorCount(), 148);
}

void TestCssColor::parse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // empty: not a colour

    QTest::newRow("#rgb") << QByteArray("#f00") << "ff0000";
    QTest::newRow("#rrggbb upper") << QByteArray("#FFa07A") << "ffa07a";
    QTest::newRow("#rrggbbaa drops alpha") << QByteArray("#11223380") << "112233";
    QTest::newRow("#rgba drops alpha") << QByteArray("#1238") << "112233";
    QTest::newRow("bare digits") << QByteArray("00ff7f") << "00ff7f";
    QTest::newRow("rgb commas") << QByteArray("rgb(255, 0, 10)") << "ff000a";
    QTest::newRow("rgb spaces, any case") << QByteArray("RGB(1 2 3)") << "010203";
    QTest::newRow("rgba comma alpha") << QByteArray("rgba(0,0,255,0.5)") << "0000ff";
    QTest::newRow("rgb slash alpha") << QByteArray("rgb(0 0 255 / 50%)") << "0000ff";
    QTest::newRow("rgb percentages") << QByteArray("rgb(100%, 50%, 0%)") << "ff8000";
    QTest::newRow("rgb clamps") << QByteArray("rgb(300, 12.6, 0)") << "ff0d00";
    QTest::newRow("name with spaces") << QByteArray("  red ") << "ff0000";
    QTest::newRow("CSS 4 name") << QByteArray("RebeccaPurple") << "663399";
    QTest::newRow("grey spelling") << QByteArray("lightslategrey") << "778899";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("five digits") << QByteArray("#ff000") << "";
    QTest::newRow("not hex") << QByteArray("#ggg") << "";
    QTest::newRow("two channels") << QByteArray("rgb(1,2)") << "";
    QTest::newRow("no parenthesis") << QByteArray("rgb(1,2,3") << "";
    QTest::newRow("unknown name") << QByteArray("notacolor") << "";
    QTest::newRow("transparent is no colour") << QByteArray("transparent") << "";
}

void TestCssColor::parse() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const std::optional<ColorValue> color = ParseCssColor(text);
    QCOMPARE(color ? hexOf(*color) : QString(), expected);
}

void TestCssColor::xtermPalette_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // xterm's defaults and its 256-colour table.
    QTest::newRow("0") << 0 << "000000";
    QTest::newRow("1") << 1 << "cd0000";
    QTest::newRow("4") << 4 << "0000ee";
    QTest::newRow("7") << 7 << "e5e5e5";
    QTest::newRow("8") << 8 << "7f7f7f";
    QTest::newRow("12") << 12 << "5c5cff";
    QTest::newRow("15") << 15 << "ffffff";
    QTest::newRow("16") << 16 << "000000";
    QTest::newRow("21") << 21 << "0000ff";
    QTest::newRow("67") << 67 << "5f87af";
    QTest::newRow("196") << 196 << "ff0000";
    QTest::newRow("231") << 231 << "ffffff";
    QTest::newRow("232") << 232 << "080808";
    QTest::newRow("244") << 244 << "808080";
    QTest::newRow("255") << 255 << "eeeeee";
}

void TestCssColor::xtermPalette() {
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(hexOf(Xterm256Color(index)), expected);
}

QTEST_APPLESS_MAIN(TestCssColor)
#include "tst_csscolor.moc"
