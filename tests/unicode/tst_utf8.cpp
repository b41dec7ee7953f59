// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/Utf8.h"

#include <QTest>

#include <string>

using namespace huestrand;

// Checks the validation, decoding and counting of UTF-8. Qt Test runs each private slot as a test
// and calls findInvalid once for each row of findInvalid_data, where an offset of -1 means
// well-formed text. The exhaustive tests encode their input with Qt, one over all scalar values at
// once and one over thousands of lengths.
class TestUtf8 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findInvalid_data();
    void findInvalid();
    void everyScalarValueIsValid();
    void decodeKeepsByteOrderMark();
    void countsCodePoints();
};

void TestUtf8::findInvalid_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("offset");
    const QByteArray ascii7 = "abcdefg"; // puts a fault either side of an 8-byte word
    QTest::newRow("empty") << QByteArray() << qsizetype(-1);
    QTest::newRow("letters, emoji, the last code point")
        << QByteArray("aЯ€\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF") << qsizetype(-1);
    QTest::newRow("just below the surrogates") << QByteArray("\xED\x9F\xBF") << qsizetype(-1);
    QTest::newRow("just above the surrogates") << QByteArray("\xEE\x80\x80") << qsizetype(-1);
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << qsizetype(0);
    QTest::newRow("overlong three bytes") << QByteArray("a\xE0\x80\xAF") << qsizetype(1);
    // F0 8F BF BF would come to U+FFFF, which fits in three bytes. The offset is that of the lead
    // byte, here 2 after the two letters, not of the byte that shows the fault.
    QTest::newRow("overlong four bytes") << QByteArray("ab\xF0\x8F\xBF\xBF") << qsizetype(2);
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << qsizetype(0);
    // F4 is a valid lead, as F4 8F BF BF is U+10FFFF. With 90 next the value would be 0x110000, so
    // the second byte decides.
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << qsizetype(0);
    QTest::newRow("lead never used") << QByteArray("\xF5\x80\x80\x80") << qsizetype(0);
    QTest::newRow("lone continuation") << QByteArray("\x80") << qsizetype(0);
    // E2 82 begins the euro sign E2 82 AC. The fault is put at the lead, 2, not at the end of the
    // text, 4.
    QTest::newRow("truncated at the end") << QByteArray("ab\xE2\x82") << qsizetype(2);
    QTest::newRow("lead then ASCII") << QByteArray("\xD0z") << qsizetype(0);
    QTest::newRow("fault ending a word") << ascii7 + "\xFF" << qsizetype(7);
    QTest::newRow("fault after a word") << ascii7 + "h\xFF" << qsizetype(8);
    QTest::newRow("fault after two words") << (ascii7 + "h").repeated(2) + "\x80" << qsizetype(16);
    // D0 is byte 7 and 9F byte 8, so a valid pair straddles the word boundary.
    QTest::newRow("sequence across a word") << ascii7 + "\xD0\x9F" + ascii7 << qsizetype(-1);
}

void TestUtf8::findInvalid() {
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, offset);
    QCOMPARE(FindInvalidUtf8(text), offset);
}

// Qt's encoder as the reference for what is well formed.
void TestUtf8::everyScalarValueIsValid() {
    QString text;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp < 0xD800 || cp > 0xDFFF)
            text += QString::fromUcs4(&cp, 1);
    }
    // The text starts with U+0000, so its length must come from the array and not from a zero
    // byte.
    QCOMPARE(FindInvalidUtf8(text.toUtf8()), qsizetype(-1));
}

void TestUtf8::decodeKeepsByteOrderMark() {
    // The literal is in two parts because a and b are hex digits and would otherwise be read into
    // the last escape.
    QCOMPARE(DecodeUtf8("\xEF\xBB\xBF"
                        "ab"),
             QString(QChar(0xFEFF)) + QStringLiteral("ab"));
    QCOMPARE(DecodeUtf8("Привет"), QStringLiteral("Привет"));
}

// Qt's decoder as the reference, on texts of every length from none to
// past twice the 255 blocks of 16 bytes that the count holds before it sums
// them, starting at each code point of a few.
void TestUtf8::countsCodePoints() {
    const std::u32string letters = U"aЯ€\U0001F600b";
    std::u32string text;
    // The five letters take 1 + 2 + 3 + 4 + 1 = 11 bytes, so 4000 code points make 8800 bytes,
    // past 2 * 255 * 16 = 8160.
    while (text.size() < 4000)
        text += letters;
    for (std::size_t at = 0; at < letters.size(); ++at) {
        for (std::size_t n = 0; at + n <= text.size(); ++n) {
            const QByteArray utf8 = QString::fromUcs4(text.data() + at, qsizetype(n)).toUtf8();
            QCOMPARE(CountCodePoints(utf8), qsizetype(n));
        }
    }
}

QTEST_GUILESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
