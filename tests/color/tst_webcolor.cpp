// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"

#include <QTest>

using namespace huestrand;

// Formats packed colour values as #rrggbb and parses the text back, which fixes the byte order:
// red is the lowest byte, blue the third.
class TestWebColor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatReadsBack_data();
    void formatReadsBack();
};

void TestWebColor::formatReadsBack_data() {
    QTest::addColumn<uint>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("red first, lowercase") << 0xEF0CABu << "#ab0cef";
    QTest::newRow("black") << 0u << "#000000";
    QTest::newRow("white") << 0xFFFFFFu << "#ffffff";
    // The low bytes 56, 34, 12 are written in that order; 0x80 leaves no trace in the text, so
    // reading back is compared with the masked value.
    QTest::newRow("top byte ignored") << 0x80123456u << "#563412";
}

void TestWebColor::formatReadsBack() {
    QFETCH(uint, bits);
    QFETCH(QString, text);
    QCOMPARE(FormatWebColor(ColorValue(bits)), text);
    QCOMPARE(ParseWebColor(text), std::optional<ColorValue>(ColorValue(bits & 0xFFFFFFu)));
}

QTEST_APPLESS_MAIN(TestWebColor)
#include "tst_webcolor.moc"
