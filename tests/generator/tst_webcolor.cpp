/*
 * Checks hex digit values, and that a colour formatted as lowercase #rrggbb, red from the low
 * byte, parses back to the same colour without its top byte.
 */
#include "generator/WebColor.h"

#include <QTest>

using namespace huestrand;

class TestWebColor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hexDigits_data();
    void hexDigits();
    void formatReadsBack_data();
    void formatReadsBack();
};

void TestWebColor::hexDigits_data() {
    QTest::addColumn<QString>("digit");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("9") << "9" << 9;
    QTest::newRow("a") << "a" << 10;
    QTest::newRow("F") << "F" << 15;
    QTest::newRow("g") << "g" << -1;
    // The colon follows "9" and the at sign precedes "A" in ASCII, so these two rows catch range
    // checks that are off by one.
    QTest::newRow("colon after 9") << ":" << -1;
    QTest::newRow("at before A") << "@" << -1;
    // Unicode counts this character and the next as digits, but only ASCII ones are hex digits
    // here.
    QTest::newRow("fullwidth 1") << QString(QChar(0xFF11)) << -1;
    QTest::newRow("Arabic-Indic 6") << QString(QChar(0x0666)) << -1;
}

void TestWebColor::hexDigits() {
    QFETCH(QString, digit);
    QFETCH(int, value);
    QCOMPARE(HexDigit(digit.front()), value);
}

void TestWebColor::formatReadsBack_data() {
    QTest::addColumn<uint>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("red first, lowercase") << 0xEF0CABu << "#ab0cef";
    QTest::newRow("black") << 0u << "#000000";
    QTest::newRow("white") << 0xFFFFFFu << "#ffffff";
    QTest::newRow("top byte ignored") << 0x80123456u << "#563412";
}

void TestWebColor::formatReadsBack() {
    QFETCH(uint, bits);
    QFETCH(QString, text);
    QCOMPARE(FormatWebColor(ColorValue(bits)), text);
    // Parsing cannot restore the top byte: 0x80123456 comes back as 0x123456.
    QCOMPARE(ParseWebColor(text), std::optional<ColorValue>(ColorValue(bits & 0xFFFFFFu)));
}

QTEST_APPLESS_MAIN(TestWebColor)
#include "tst_webcolor.moc"
