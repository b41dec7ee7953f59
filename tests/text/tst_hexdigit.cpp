// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/HexDigit.h"

#include <QTest>

using namespace huestrand;

class TestHexDigit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hexDigits_data();
    void hexDigits();
};

void TestHexDigit::hexDigits_data() {
    QTest::addColumn<QString>("digit");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("9") << "9" << 9;
    QTest::newRow("a") << "a" << 10;
    QTest::newRow("F") << "F" << 15;
    QTest::newRow("g") << "g" << -1;
    QTest::newRow("colon after 9") << ":" << -1;
    QTest::newRow("at before A") << "@" << -1;
    QTest::newRow("fullwidth 1") << QString(QChar(0xFF11)) << -1;
    QTest::newRow("Arabic-Indic 6") << QString(QChar(0x0666)) << -1;
}

void TestHexDigit::hexDigits() {
    QFETCH(QString, digit);
    QFETCH(int, value);
    QCOMPARE(HexDigit(digit.front()), value);
    // The byte form agrees wherever the digit is one byte of Latin-1.
    if (digit.front().unicode() < 0x100)
        QCOMPARE(HexDigit(char(digit.front().unicode())), value);
}

QTEST_APPLESS_MAIN(TestHexDigit)
#include "tst_hexdigit.moc"
