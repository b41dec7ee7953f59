// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_regfile.h"

#include "store/RegFile.h"

#include <QtTest>

// Checks the text form of a RegDocument in both directions: SerializeRegExport against exact
// bytes, and ParseRegExport by reading such text back and comparing the documents. Registering
// RegValue as a metatype lets it be a column of the round-trip table. The last case feeds in
// broken text and looks at the reported error.
Q_DECLARE_METATYPE(huestrand::RegValue)

using namespace huestrand;

namespace {

// Takes any type number and any bytes, so a case can build data that does not fit its type, such
// as a dword of one byte.
RegValue raw(const QString& name, quint32 type, const QByteArray& data) {
    return RegValue{name, type, data};
}

} // namespace

void TestRegFile::writesExportText() {
    RegDocument doc;
    // One key shows the written forms side by side: a dword as eight lower-case digits (0xA gives
    // 0000000a), a string with backslash and quote escaped, the empty name as @, and hex with the
    // type number in parentheses except for plain binary.
    doc.keys.append(RegKey{QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand"),
                           {
                               MakeDwordValue(QStringLiteral("IshColor"), 0x80000005),
                               MakeDwordValue(QStringLiteral("Small"), 0xA),
                               MakeStringValue(QStringLiteral("Name"), QStringLiteral(R"(a\"b)")),
                               MakeStringValue(QString(), QStringLiteral("Шрифт")),
                               raw(QStringLiteral("Bin"), kRegBinary, QByteArray("\x00\xff", 2)),
                               raw(QStringLiteral("Empty"), kRegBinary, {}),
                               raw(QStringLiteral("Exp"), kRegExpandSz, QByteArray("A\0\0\0", 4)),
                               raw(QStringLiteral("Q"), 0xb, QByteArray(8, '\x01')),
                           }});
    // A key without values must still get its section line and the blank line after it.
    doc.keys.append(RegKey{QStringLiteral("HKEY_CURRENT_USER\\Software\\Other"), {}});

    const QByteArray expected = "Windows Registry Editor Version 5.00\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n"
                                "\"IshColor\"=dword:80000005\r\n"
                                "\"Small\"=dword:0000000a\r\n"
                                "\"Name\"=\"a\\\\\\\"b\"\r\n"
                                "@=\"Шрифт\"\r\n"
                                "\"Bin\"=hex:00,ff\r\n"
                                "\"Empty\"=hex:\r\n"
                                "\"Exp\"=hex(2):41,00,00,00\r\n"
                                "\"Q\"=hex(b):01,01,01,01,01,01,01,01\r\n"
                                "\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                                "\r\n";
    QCOMPARE(SerializeRegExport(doc), expected);
}

void TestRegFile::longHexIsWrapped() {
    RegDocument doc;
    QByteArray data;
    // 300 steps run past 255, so the data holds every byte value and starts over.
    for (int i = 0; i < 300; ++i)
        data.append(char(i));
    doc.keys.append(
        RegKey{QStringLiteral("HKEY_CURRENT_USER\\X"), {raw(QStringLiteral("B"), 3, data)}});
    const QByteArray text = SerializeRegExport(doc);
    const QList<QByteArray> lines = text.split('\n');
    QVERIFY(lines.size() > 10);
    // Splitting at the line feed leaves the carriage return on the line, so 81 bytes mean 80
    // visible characters.
    for (const QByteArray& line : lines)
        QVERIFY2(line.size() <= 81, line.constData());
    // A wrapped line ends in a comma and a backslash, and the next one starts with two spaces.
    QVERIFY(text.contains(",\\\r\n  "));

    RegDocument back;
    QVERIFY(ParseRegExport(text, back));
    QCOMPARE(back, doc);
}

// What the quoted form cannot hold falls back to hex(1) and still comes back.
void TestRegFile::roundTrip_data() {
    QTest::addColumn<RegValue>("value");
    QTest::newRow("plain") << MakeStringValue(QStringLiteral("N"), QStringLiteral("x y"));
    QTest::newRow("line breaks") << MakeStringValue(QStringLiteral("N"),
                                                    QStringLiteral("a\r\nb\rc"));
    QTest::newRow("embedded NUL") << MakeStringValue(
        QStringLiteral("N"), QString(QStringLiteral("a")) + QChar(0) + u'b');
    QTest::newRow("lone surrogate") << MakeStringValue(QStringLiteral("N"), QString(QChar(0xD800)));
    // Just the letter A in UTF-16LE, without the two zero bytes that normally close a string.
    QTest::newRow("no terminator") << raw(QStringLiteral("N"), kRegSz, QByteArray("A\0", 2));
    // Three bytes do not divide into whole UTF-16 units.
    QTest::newRow("odd size") << raw(QStringLiteral("N"), kRegSz, QByteArray("A\0\0", 3));
    // The dword form always stands for four bytes, so writing this one byte that way would change
    // its size.
    QTest::newRow("short dword") << raw(QStringLiteral("N"), kRegDword, QByteArray("\x01", 1));
    QTest::newRow("quote in name") << MakeDwordValue(QStringLiteral(R"(a"\b)"), 1);
    // The largest 32-bit type number must pass through without being narrowed.
    QTest::newRow("high type") << raw(QStringLiteral("N"), 0xFFFFFFFF, QByteArray("z"));
}

void TestRegFile::roundTrip() {
    QFETCH(RegValue, value);
    RegDocument doc;
    doc.keys.append(RegKey{QStringLiteral("HKEY_CURRENT_USER\\X"), {value}});
    const QByteArray text = SerializeRegExport(doc);
    RegDocument back;
    RegParseError error;
    QVERIFY2(ParseRegExport(text, back, &error), qPrintable(error.message));
    QCOMPARE(back, doc);
    // Writing the parsed document again must give the same bytes, so repeated load and save cannot
    // drift.
    QCOMPARE(SerializeRegExport(back), text);
}

void TestRegFile::errorNamesTheLine() {
    RegDocument doc;
    RegParseError error;
    QVERIFY(!ParseRegExport("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\A]\r\n"
                            "\"N\"=dword:\r\n",
                            doc, &error));
    // Lines count from 1 and blank ones count too: header 1, blank 2, key 3, the dword without
    // digits 4.
    QCOMPARE(error.line, 4);
    QVERIFY(!error.message.isEmpty());
}

QTEST_GUILESS_MAIN(TestRegFile)
