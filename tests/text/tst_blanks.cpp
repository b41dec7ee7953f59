// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/Blanks.h"

#include <QTest>

using namespace huestrand;

// Checks the left, right and two-sided blank trimmers together with the CSS one, all on the same
// input. Each row gives a text and the four results expected of it, so the rows also show where
// the CSS trimmer parts from the others.
class TestBlanks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trim_data();
    void trim();
};

void TestBlanks::trim_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("both");
    QTest::addColumn<QString>("css"); // CSS's white space also takes line breaks and form feeds
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << ""
                           << "";
    // Either one-sided trimmer empties such a text alone, without running past its end.
    QTest::newRow("blanks only") << " \t "
                                 << ""
                                 << ""
                                 << ""
                                 << "";
    // Only the outer runs go: the left trim drops "\t " and keeps " \t" at the end, the right trim
    // does the reverse, and the space between a and b stays.
    QTest::newRow("spaces and tabs") << "\t a b \t"
                                     << "a b \t"
                                     << "\t a b"
                                     << "a b"
                                     << "a b";
    QTest::newRow("nothing to trim") << "a"
                                     << "a"
                                     << "a"
                                     << "a"
                                     << "a";
    // Line breaks and other white space are kept.
    QTest::newRow("line breaks") << "\r\na\n"
                                 << "\r\na\n"
                                 << "\r\na\n"
                                 << "\r\na\n"
                                 << "a";
    // Built from a QChar, since a lone A0 byte in a narrow literal is not valid UTF-8, which
    // QString expects.
    QTest::newRow("no-break space")
        << QString(QChar(0xA0)) + "a" << QString(QChar(0xA0)) + "a" << QString(QChar(0xA0)) + "a"
        << QString(QChar(0xA0)) + "a" << QString(QChar(0xA0)) + "a";
    // Tells the two characters apart: the CSS trimmer takes the form feed at the end but leaves
    // the vertical tab in front.
    QTest::newRow("vertical tab and form feed") << "\va\f"
                                                << "\va\f"
                                                << "\va\f"
                                                << "\va\f"
                                                << "\va";
}

void TestBlanks::trim() {
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, both);
    QFETCH(QString, css);
    QCOMPARE(TrimBlanksLeft(text).toString(), left);
    QCOMPARE(TrimBlanksRight(text).toString(), right);
    QCOMPARE(TrimBlanks(text).toString(), both);
    QCOMPARE(TrimCssSpace(text).toString(), css);
}

QTEST_APPLESS_MAIN(TestBlanks)
#include "tst_blanks.moc"
