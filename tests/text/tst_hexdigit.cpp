// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/HexDigit.h"

#include <QTest>

using namespace huestrand;

// Checks the reading of single hex digits and of whole hex numbers, in both their text and byte
// forms. The table rows run through both forms and expect the same answer, with -1 standing for a
// refusal. Pairs written by PutHexPair are then parsed again, which ties the writer to the reader.
class TestHexDigit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hexDigits_data();
    void hexDigits();
    void hexNumbers_data();
    void hexNumbers();
};

void TestHexDigit::hexDigits_data() {
    QTest::addColumn<QString>("digit");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("9") << "9" << 9;
    QTest::newRow("a") << "a" << 10;
    QTest::newRow("F") << "F" << 15;
    QTest::newRow("g") << "g" << -1;
    // The colon directly follows 9 in ASCII and the at sign directly precedes A, so a range check
    // that is off by one fails here.
    QTest::newRow("colon after 9") << ":" << -1;
    QTest::newRow("at before A") << "@" << -1;
    // Unicode counts this and the next row's character as decimal digits, but they are not hex
    // digits here.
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

void TestHexDigit::hexNumbers_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<qlonglong>("value"); // -1: not a hex number
    QTest::newRow("one digit") << "f" << 15LL;
    QTest::newRow("mixed case") << "aBcD" << 0xabcdLL;
    // The largest value 32 bits hold; the 64-bit column keeps it apart from the -1 of a refusal.
    QTest::newRow("eight digits") << "FFFFFFFF" << 0xFFFFFFFFLL;
    // Nine digits are refused even though each one is valid.
    QTest::newRow("nine digits") << "123456789" << -1LL;
    QTest::newRow("empty") << "" << -1LL;
    QTest::newRow("sign") << "+1" << -1LL;
    QTest::newRow("space") << "1 " << -1LL;
    QTest::newRow("prefix") << "0x1" << -1LL;
}

void TestHexDigit::hexNumbers() {
    QFETCH(QString, digits);
    QFETCH(qlonglong, value);
    const std::optional<quint32> fromText = ParseHex(QStringView(digits));
    const std::optional<quint32> fromBytes = ParseHex(QByteArrayView(digits.toLatin1()));
    QCOMPARE(fromText.has_value(), value >= 0);
    // Compares the optionals themselves, so two refusals count as equal.
    QCOMPARE(fromBytes, fromText);
    if (fromText)
        QCOMPARE(qlonglong(*fromText), value);
    // The encoder's pairs read back.
    for (int v : {0, 9, 10, 171, 255}) {
        char pair[2];
        // The odd values 9, 171 and 255 pass true, 0 and 10 pass false, so both settings write at
        // least one letter digit.
        PutHexPair(pair, v, v % 2 == 1);
        QCOMPARE(ParseHex(QByteArrayView(pair, 2)), std::optional<quint32>(quint32(v)));
    }
}

QTEST_APPLESS_MAIN(TestHexDigit)
#include "tst_hexdigit.moc"
