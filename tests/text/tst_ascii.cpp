// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/Ascii.h"

#include <QTest>

using namespace huestrand;

// Checks TrimAsciiSpace and EqualsNoCase against tables of byte strings. QtTest runs a test slot
// once for each row its _data twin adds, and QFETCH finds the columns by name and type, so both
// sides must agree on these. No application object is needed, hence the appless main.
class TestAscii : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trim_data();
    void trim();
    void equalsNoCase_data();
    void equalsNoCase();
};

void TestAscii::trim_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Holds the five bytes that trimming takes: space, tab, line feed, carriage return and form
    // feed.
    QTest::newRow("blanks only") << QByteArray(" \t\n\r\f") << QByteArray();
    QTest::newRow("both ends") << QByteArray("\f red \r\n") << QByteArray("red");
    QTest::newRow("inside kept") << QByteArray(" a b ") << QByteArray("a b");
    // Vertical tab and no-break space are not white space to HTML.
    QTest::newRow("vertical tab") << QByteArray("\va\v") << QByteArray("\va\v");
    // The literal is split because a hex escape swallows the hex digits after it, and "a" is one.
    QTest::newRow("Latin-1 nbsp") << QByteArray("\xA0"
                                                "a")
                                  << QByteArray("\xA0"
                                                "a");
}

void TestAscii::trim() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    QCOMPARE(TrimAsciiSpace(text).toByteArray(), trimmed);
}

void TestAscii::equalsNoCase_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QByteArray("color") << true;
    QTest::newRow("upper") << QByteArray("COLOR") << true;
    QTest::newRow("mixed") << QByteArray("CoLoR") << true;
    // A common prefix is not a match, whichever side is longer.
    QTest::newRow("shorter") << QByteArray("colo") << false;
    QTest::newRow("longer") << QByteArray("colors") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestAscii::equalsNoCase() {
    QFETCH(QByteArray, text);
    QFETCH(bool, equal);
    QCOMPARE(EqualsNoCase(text, "color"), equal);
}

QTEST_APPLESS_MAIN(TestAscii)
#include "tst_ascii.moc"
