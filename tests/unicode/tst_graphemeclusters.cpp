// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/GraphemeClusters.h"

#include "IcuReference.h"
#include "unicode/Utf8.h"

#include <unicode/uchar.h>

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace huestrand;

namespace {

std::vector<qsizetype> walk(GraphemeCursor& cursor) {
    std::vector<qsizetype> lengths;
    qsizetype at = 0;
    while (const qsizetype len = cursor.next()) {
        lengths.push_back(len);
        at += len;
        if (cursor.position() != at)
            return {}; // position() out of step: no split matches
    }
    return lengths;
}

// The split of the cursor on its own and of the cursor led by the text's
// scan, which must agree with it and with the scan's count; empty if not.
std::vector<qsizetype> cursorClusters(const QByteArray& utf8) {
    GraphemeCursor alone(utf8);
    const std::vector<qsizetype> lengths = walk(alone);
    const TextScan scan = ScanText(utf8);
    GraphemeCursor led(utf8, scan);
    if (walk(led) != lengths || scan.clusters != qsizetype(lengths.size()))
        return {};
    return lengths;
}

bool isSimple(char32_t cp) {
    const QByteArray utf8 = QStringView(QChar::fromUcs4(cp)).toUtf8(); // a BOM kept
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.constData());
    return SimpleCodePointLength(p, p + utf8.size()) == utf8.size();
}

std::vector<qsizetype> lengthsOf(const QList<QByteArray>& clusters) {
    std::vector<qsizetype> lengths;
    for (const QByteArray& c : clusters)
        lengths.push_back(c.size());
    return lengths;
}

// Where two splits first differ, with the bytes around it.
QByteArray firstDifference(const QByteArray& utf8, const std::vector<qsizetype>& got,
                           const std::vector<qsizetype>& want) {
    qsizetype offset = 0;
    for (std::size_t i = 0;; ++i) {
        if (i == got.size() || i == want.size() || got[i] != want[i]) {
            QByteArray where = "first difference at byte " + QByteArray::number(offset) + ":";
            const qsizetype from = std::max<qsizetype>(0, offset - 12);
            return where + " " + utf8.mid(from, 28).toHex(' ');
        }
        offset += got[i];
    }
}

QString fromCodePoint(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
}

bool isScalarValue(char32_t cp) {
    return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF);
}

// Random text of the scripts and sequences a forum post mixes, made of
// pieces that both join and break: letters with combining marks, Indic
// consonants with vowel signs and viramas, Thai with its marks, emoji with
// skin tones and ZWJ, flags and lone regional indicators, line breaks.
QString randomText(QRandomGenerator& random) {
    auto pick = [&random](char32_t from, char32_t to) {
        return fromCodePoint(from + char32_t(random.bounded(int(to - from + 1))));
    };
    QString text;
    const int tokens = 1 + random.bounded(30);
    for (int t = 0; t < tokens; ++t) {
        switch (random.bounded(16)) {
        case 0:
            text += pick('a', 'z');
            break;
        case 1:
            text += pick(0x430, 0x44F); // Cyrillic
            break;
        case 2:
            text += pick(0x300, 0x36F); // combining marks
            break;
        case 3:
            text += pick(0x915, 0x939) + (random.bounded(2) ? pick(0x93E, 0x94D) : QString());
            break;
        case 4:
            text += pick(0x995, 0x9B9) + (random.bounded(2) ? pick(0x9BE, 0x9CD) : QString());
            break;
        case 5:
            text += pick(0xB95, 0xBB9) + (random.bounded(2) ? pick(0xBBE, 0xBCD) : QString());
            break;
        case 6:
            text += pick(0xE01, 0xE4E); // Thai, consonants and marks alike
            break;
        case 7: // emoji, perhaps with a skin tone
            text +=
                pick(0x1F466, 0x1F469) + (random.bounded(2) ? pick(0x1F3FB, 0x1F3FF) : QString());
            break;
        case 8: // ZWJ sequences, whole or broken
            text += pick(0x1F468, 0x1F469) + QChar(0x200D) +
                    (random.bounded(4) ? pick(0x1F466, 0x1F467) : QString());
            break;
        case 9: // flags, or a lone regional indicator
            text +=
                pick(0x1F1E6, 0x1F1FF) + (random.bounded(4) ? pick(0x1F1E6, 0x1F1FF) : QString());
            break;
        case 10:
            text += QChar(0x2764) + (random.bounded(2) ? QString(QChar(0xFE0F)) : QString());
            break;
        case 11:
            text += random.bounded(2) ? QStringLiteral("\r\n") : QStringLiteral("\n");
            break;
        case 12:
            text += QChar(random.bounded(2) ? '\r' : ' ');
            break;
        case 13:
            text += QChar(0x200D); // ZWJ
            break;
        case 14:
            text += pick(0x1100, 0x11FF); // Hangul jamo
            break;
        default:
            text += pick(0x4E00, 0x4E20); // ideographs
            break;
        }
    }
    return text;
}

} // namespace

class TestGraphemeClusters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clustersAsUnicodeHasThem_data();
    void clustersAsUnicodeHasThem();
    void agreesWithIcuNextToEveryCodePoint_data();
    void agreesWithIcuNextToEveryCodePoint();
    void agreesWithIcuBetweenPlainCodePoints();
    void simpleCodePointsNeverJoin();
    void longStretchesAgreeWithIcu_data();
    void longStretchesAgreeWithIcu();
    void randomWholeTextsAgreeWithIcu();
    void scanAgreesWithCursor_data();
    void scanAgreesWithCursor();
    void scanAfterCutSequences();
    void longTextScannedInParts();
    void scanFindsEscapes_data();
    void scanFindsEscapes();
    void scanMarksWhatMayCombine_data();
    void scanMarksWhatMayCombine();
    void countStopsAtLimit();
};

void TestGraphemeClusters::clustersAsUnicodeHasThem_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::newRow("flag after a family stays whole")
        << QByteArray("a👨‍👩‍👧🇷🇺b")
        << QList<QByteArray>{"a", "👨‍👩‍👧", "🇷🇺", "b"};
    QTest::newRow("flag after Hindi stays whole")
        << QByteArray("नमस्ते 🇮🇳") << QList<QByteArray>{"न", "म", "स्ते", " ", "🇮🇳"};
    QTest::newRow("skin tone after Thai stays whole")
        << QByteArray("สวัสดี 👍🏽")
        << QList<QByteArray>{"ส", "วั", "ส", "ดี", " ", "👍🏽"};
    QTest::newRow("skin tone after a line break, Hindi after")
        << QByteArray("ab\n👍🏽क") << QList<QByteArray>{"a", "b", "\n", "👍🏽", "क"};
    QTest::newRow("regional indicators pair from the left")
        << QByteArray("x🇷🇺🇮🇳🇷") << QList<QByteArray>{"x", "🇷🇺", "🇮🇳", "🇷"};
    QTest::newRow("spacing mark after a comma")
        << QByteArray("a,\u0903") << QList<QByteArray>{"a", ",\u0903"};
    QTest::newRow("virama after a number sign")
        << QByteArray("a#\u094D") << QList<QByteArray>{"a", "#\u094D"};
    QTest::newRow("spacing mark after a space")
        << QByteArray("x \u0903") << QList<QByteArray>{"x", " \u0903"};
    QTest::newRow("byte order mark at the start") << QByteArray("\xEF\xBB\xBF"
                                                                "ab")
                                                  << QList<QByteArray>{"\xEF\xBB\xBF", "a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\n\r")
                           << QList<QByteArray>{"a", "\r\n", "b", "\n", "\r"};
    // Every invalid byte stands alone, and nothing joins across it.
    QTest::newRow("accent after an invalid byte")
        << QByteArray("a\x80\xCC\x81") << QList<QByteArray>{"a", "\x80", "\xCC\x81"};
    QTest::newRow("truncated sequence") << QByteArray("\xE2\x82"
                                                      "a")
                                        << QList<QByteArray>{"\xE2", "\x82", "a"};
    QTest::newRow("truncated emoji before an emoji")
        << QByteArray("\xF0\x9F\x91\xF0\x9F\x91\x8D")
        << QList<QByteArray>{"\xF0", "\x9F", "\x91", "\xF0\x9F\x91\x8D"};
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << QList<QByteArray>{"\xED", "\xA0", "\x80"};
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QList<QByteArray>{"\xC0", "\xAF"};
    QTest::newRow("regional indicators apart")
        << QByteArray("🇷\xFF🇺") << QList<QByteArray>{"🇷", "\xFF", "🇺"};
    QTest::newRow("ZWJ sequence apart")
        << QByteArray("👨\u200D\xFF👩") << QList<QByteArray>{"👨\u200D", "\xFF", "👩"};
    QTest::newRow("invalid bytes at both ends") << QByteArray("\xFF"
                                                              "e\xCC\x81\xFE")
                                                << QList<QByteArray>{"\xFF", "e\xCC\x81", "\xFE"};
}

// Splits written out by hand from Unicode's rules.
void TestGraphemeClusters::clustersAsUnicodeHasThem() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, expected);
    const std::vector<qsizetype> want = lengthsOf(expected);
    const std::vector<qsizetype> got = cursorClusters(text);
    QVERIFY2(got == want, firstDifference(text, got, want).constData());
    QCOMPARE(CountGraphemeClusters(text), qsizetype(expected.size()));
    QCOMPARE(CountGraphemeClusters(text, std::numeric_limits<qsizetype>::max()),
             qsizetype(expected.size()));
}

void TestGraphemeClusters::agreesWithIcuNextToEveryCodePoint_data() {
    QTest::addColumn<QString>("neighbour");
    QTest::newRow("Latin letter") << QStringLiteral("a");
    QTest::newRow("Cyrillic letter") << QStringLiteral("Я");
    QTest::newRow("ideograph") << QStringLiteral("渐");
    QTest::newRow("LF") << QStringLiteral("\n");
    QTest::newRow("CR") << QStringLiteral("\r");
    QTest::newRow("tab") << QStringLiteral("\t");
    QTest::newRow("combining acute") << QStringLiteral("\u0301");
    QTest::newRow("zero width joiner") << QStringLiteral("\u200D");
    QTest::newRow("emoji and ZWJ") << fromCodePoint(0x1F600) + QChar(0x200D);
    QTest::newRow("regional indicator") << fromCodePoint(0x1F1F7);
    QTest::newRow("emoji") << fromCodePoint(0x1F600);
    QTest::newRow("skin tone") << fromCodePoint(0x1F3FD);
    QTest::newRow("Devanagari consonant and virama") << QStringLiteral("क\u094D");
    QTest::newRow("spacing mark") << QStringLiteral("\u0903");
    QTest::newRow("prepend") << QStringLiteral("\u0600");
    QTest::newRow("Hangul leading jamo") << QStringLiteral("\u1100");
    QTest::newRow("Hangul syllable LV") << QStringLiteral("\uAC00");
}

// Every code point with a neighbour on either side, split by the cursor and
// by ICU over the whole text: the inline path must never disagree.
void TestGraphemeClusters::agreesWithIcuNextToEveryCodePoint() {
    QFETCH(QString, neighbour);
    QString text;
    text.reserve(0x30000 * 4);
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Every code point of the first two planes and of the tags and
        // variation selectors; the ideographs, unassigned planes and private
        // use areas, all alike, are sampled.
        const bool dense = cp < 0x20000 || (cp >= 0xE0000 && cp < 0xE1000);
        if (!isScalarValue(cp) || (!dense && cp % 97 != 0))
            continue;
        text += neighbour + fromCodePoint(cp) + neighbour + QLatin1Char('.');
    }
    const QByteArray utf8 = text.toUtf8();
    const std::vector<qsizetype> reference = icuClusterLengths(text);
    QVERIFY(!reference.empty());
    const std::vector<qsizetype> got = cursorClusters(utf8);
    QVERIFY2(got == reference, firstDifference(utf8, got, reference).constData());
    QCOMPARE(CountGraphemeClusters(utf8), qsizetype(reference.size()));
}

// All pairs of the code points the inline and simple paths split without
// asking ICU, and of their neighbours, controls and combining marks among them.
void TestGraphemeClusters::agreesWithIcuBetweenPlainCodePoints() {
    QList<char32_t> near;
    QList<char32_t> simple;
    for (char32_t cp = 0; cp < 0x580; ++cp) {
        near << cp;
        if (cp < 0x80 || isSimple(cp))
            simple << cp;
    }
    for (char32_t cp = 0x2000; cp < 0x2080; ++cp) {
        near << cp;
        if (isSimple(cp))
            simple << cp;
    }
    for (const QList<char32_t>& letters : {near, simple}) {
        QString text;
        for (char32_t a : letters) {
            for (char32_t b : letters)
                text += fromCodePoint(a) + fromCodePoint(b);
        }
        const QByteArray utf8 = text.toUtf8();
        const std::vector<qsizetype> reference = icuClusterLengths(text);
        QVERIFY(!reference.empty());
        const std::vector<qsizetype> got = cursorClusters(utf8);
        QVERIFY2(got == reference, firstDifference(utf8, got, reference).constData());
        if (&letters == &simple)
            QVERIFY(ScanText(utf8).fullRules.empty());
    }
}

// The inline test against ICU's own properties: what it takes never joins a
// neighbour of its kind (a pictograph such as U+00A9 joins only across a
// joiner, which it does not take), and it takes all of General Punctuation
// that is neither.
void TestGraphemeClusters::simpleCodePointsNeverJoin() {
    const auto other = [](char32_t cp) {
        return u_getIntPropertyValue(UChar32(cp), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
    };
    int simple = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (!isScalarValue(cp) || !isSimple(cp))
            continue;
        ++simple;
        QVERIFY2(other(cp), qPrintable(QString::number(cp, 16)));
    }
    QVERIFY(simple > 20000);
    for (char32_t cp = 0x2000; cp <= 0x206F; ++cp) {
        const bool pictograph = u_hasBinaryProperty(UChar32(cp), UCHAR_EXTENDED_PICTOGRAPHIC);
        QVERIFY2(isSimple(cp) == (other(cp) && !pictograph), qPrintable(QString::number(cp, 16)));
    }
}

void TestGraphemeClusters::longStretchesAgreeWithIcu_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one letter with 40000 accents") << QStringLiteral("x") + QStringLiteral("e") +
                                                          QString(40000, QChar(0x0301)) +
                                                          QStringLiteral("y");
    QTest::newRow("20000 decomposed letters") << QStringLiteral("e\u0301").repeated(20000);
    QTest::newRow("30001 regional indicators")
        << QStringLiteral("a") + fromCodePoint(0x1F1F7).repeated(30001) + QStringLiteral("b");
    QTest::newRow("regional indicators after 20000 letters")
        << QStringLiteral("ab").repeated(10000) + fromCodePoint(0x1F1F7).repeated(7);
    QTest::newRow("5000 families")
        << QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91"
                             "\xA7")
               .repeated(5000);
    QTest::newRow("flags between letters") << QStringLiteral("a🇷🇺б").repeated(10000);
    QTest::newRow("skin tones after line breaks, Hindi after")
        << QStringLiteral("ab\n👍🏽क").repeated(10000);
    QTest::newRow("Hindi") << QStringLiteral("नमस्ते दुनिया, क्षत्रिय! ").repeated(3000);
    QTest::newRow("Chinese") << QStringLiteral("渐变文字，论坛").repeated(10000);
    QTest::newRow("Hangul jamo") << QStringLiteral("\u1100\u1161\u11A8").repeated(10000);
}

void TestGraphemeClusters::longStretchesAgreeWithIcu() {
    QFETCH(QString, text);
    const QByteArray utf8 = text.toUtf8();
    const std::vector<qsizetype> reference = icuClusterLengths(text);
    QVERIFY(!reference.empty());
    const std::vector<qsizetype> got = cursorClusters(utf8);
    QVERIFY2(got == reference, firstDifference(utf8, got, reference).constData());
    QCOMPARE(CountGraphemeClusters(utf8), qsizetype(reference.size()));
}

// Each text is split whole by the cursor and by ICU over its UTF-16.
void TestGraphemeClusters::randomWholeTextsAgreeWithIcu() {
    QRandomGenerator random(20240607);
    int disagreements = 0;
    QByteArray firstFault;
    constexpr int kTexts = 20000;
    for (int i = 0; i < kTexts; ++i) {
        const QString text = randomText(random);
        const QByteArray utf8 = text.toUtf8();
        const std::vector<qsizetype> reference = icuClusterLengths(text);
        const std::vector<qsizetype> got = cursorClusters(utf8);
        if (got != reference || CountGraphemeClusters(utf8) != qsizetype(reference.size())) {
            if (disagreements++ == 0)
                firstFault = firstDifference(utf8, got, reference);
        }
    }
    qInfo("%d of %d random texts split differently from ICU", disagreements, kTexts);
    QVERIFY2(disagreements == 0, firstFault.constData());
}

void TestGraphemeClusters::scanAgreesWithCursor_data() {
    QTest::addColumn<int>("seed");
    for (int seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %d", seed) << seed;
}

// Random strings from bytes and characters that matter to the scan's blocks,
// of every length around them: its count, its first invalid byte and the
// split it leads must be the cursor's own.
void TestGraphemeClusters::scanAgreesWithCursor() {
    QFETCH(int, seed);
    static const char alphabet[] = {'a',        ' ',        '\r',       '\n',
                                    char(0xD0), char(0x9F), char(0xD1), char(0x80),
                                    char(0xC3), char(0xA9), char(0xC2), char(0xE2)};
    static const char* const pieces[] = {
        "a",       "\r",       "\n", "Я",  "é",      "ж",      " ", "«",      "—",     "‼",
        "e\u0301", "👍🏽", "字", "、", "\u00AD", "\u200D", "…", "\u2028", "\u2041"};
    QRandomGenerator random{quint32(seed)};
    for (int length = 0; length < 80; ++length) {
        for (int round = 0; round < 50; ++round) {
            QByteArray text;
            for (int i = 0; i < length; ++i) {
                if (random.bounded(40) == 0)
                    text += alphabet[random.bounded(int(sizeof alphabet))];
                else // mostly letters, so that most blocks are plain
                    text += pieces[random.bounded(random.bounded(4) ? 7 : int(std::size(pieces)))];
            }
            const TextScan scan = ScanText(text);
            QCOMPARE(scan.clusters,
                     CountGraphemeClusters(text, std::numeric_limits<qsizetype>::max()));
            QCOMPARE(scan.firstInvalid, FindInvalidUtf8(text));
            QVERIFY2(!cursorClusters(text).empty() || text.isEmpty(), text.toHex(' ').constData());
        }
    }
}

// A lead cut short, then a lone continuation byte, at every place before
// and across the scan's first blocks: the continuation is a cluster of its
// own, whatever the bytes before it would ask of it were they whole.
void TestGraphemeClusters::scanAfterCutSequences() {
    for (const QByteArray& cut : {QByteArray("\xC0\x80"), QByteArray("\xD0\x80\x80"),
                                  QByteArray("\xE2\x41\x80"), QByteArray("\xC2\x80\x80")}) {
        for (int at = 0; at < 48; ++at) {
            const QByteArray text = QByteArray(at, 'x') + cut + QByteArray(40, 'y');
            const TextScan scan = ScanText(text);
            QCOMPARE(scan.clusters,
                     CountGraphemeClusters(text, std::numeric_limits<qsizetype>::max()));
            QCOMPARE(scan.firstInvalid, FindInvalidUtf8(text));
        }
    }
}

// Eight megabytes, which the scan takes in parts on threads of their own:
// clusters of several code points, CR LF, line feeds and bad bytes all
// through it, so some stand at the parts' edges; the split and the count
// must be those of the cursor alone.
void TestGraphemeClusters::longTextScannedInParts() {
    static const char* const pieces[] = {"word ", "Привет ", "\r\n",    "\n",
                                         "«—» ",  "字字",    "e\u0301", "👨‍👩‍👧",
                                         "\x80",  "\xD0",    "\r"};
    QRandomGenerator random(11);
    QByteArray text;
    while (text.size() < 8'000'000) { // the bad bytes past the first part
        const int kinds = text.size() < 5'000'000 ? 8 : int(std::size(pieces));
        text += pieces[random.bounded(random.bounded(8) ? 6 : kinds)];
    }
    const std::vector<qsizetype> got = cursorClusters(text);
    QVERIFY(!got.empty());
    const TextScan scan = ScanText(text);
    QCOMPARE(scan.firstInvalid, FindInvalidUtf8(text));
    for (std::size_t i = 1; i < scan.fullRules.size(); ++i)
        QVERIFY(scan.fullRules[i - 1].end <= scan.fullRules[i].begin);
}

void TestGraphemeClusters::scanFindsEscapes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("hasEscape");
    const QByteArray words = QByteArray("word Привет\r\n").repeated(400'000); // in parts
    QTest::newRow("none") << QByteArray("a\x1A\x1C b") << false;
    QTest::newRow("alone") << QByteArray("\x1b") << true;
    QTest::newRow("a sequence") << QByteArray("a\x1b[1mb") << true;
    QTest::newRow("none in parts") << words << false;
    QTest::newRow("at the start of parts") << "\x1b" + words << true;
    QTest::newRow("at the end of parts") << words + "\x1b[0m" << true;
}

void TestGraphemeClusters::scanFindsEscapes() {
    QFETCH(QByteArray, text);
    QFETCH(bool, hasEscape);
    const TextScan scan = ScanText(text);
    QCOMPARE(scan.hasEscape, hasEscape);
    QCOMPARE(scan.marks.empty(), text.size() < 1000);
}

void TestGraphemeClusters::scanMarksWhatMayCombine_data() {
    QTest::addColumn<QByteArray>("text");
    const QByteArray pad(20, 'x'); // past the first 16-byte block too
    QTest::newRow("combining accent") << QByteArray("e\xCC\x81");
    QTest::newRow("combining accent after a block") << pad + "e\xCC\x81" + pad;
    QTest::newRow("combining accent after a dash") << pad + "\xE2\x80\x94\xCC\x81" + pad;
    QTest::newRow("combining Cyrillic") << pad + "\xD0\x96\xD2\x83" + pad;
    QTest::newRow("euro sign") << pad + "\xE2\x82\xAC";
    QTest::newRow("double exclamation mark") << pad + "\xE2\x80\xBC" + pad;
    QTest::newRow("zero width joiner") << pad + "\xE2\x80\x8D" + pad;
    QTest::newRow("lone continuation") << pad + "\x80" + pad;
    QTest::newRow("truncated letter at the end") << pad + "\xD0";
    QTest::newRow("lead followed by a letter") << pad +
                                                      "\xD0"
                                                      "a" +
                                                      pad;
    QTest::newRow("soft hyphen") << pad + "\xC2\xAD" + pad;
    QTest::newRow("lone continuation first") << "\x80" + pad;
}

void TestGraphemeClusters::scanMarksWhatMayCombine() {
    QFETCH(QByteArray, text);
    QVERIFY(!ScanText(text).fullRules.empty());
    QVERIFY(!cursorClusters(text).empty());
}

void TestGraphemeClusters::countStopsAtLimit() {
    const QByteArray text = QByteArray("e\xCC\x81").repeated(1000);
    QCOMPARE(CountGraphemeClusters(text), qsizetype(1000));
    QCOMPARE(CountGraphemeClusters(text, 2), qsizetype(2));
    QCOMPARE(CountGraphemeClusters(QByteArray(), 2), qsizetype(0));
}

QTEST_GUILESS_MAIN(TestGraphemeClusters)
#include "tst_graphemeclusters.moc"
