#include "generator/GraphemeClusters.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace huestrand;

namespace {

// Cluster lengths in UTF-8 bytes, by Qt's own rules over the whole text,
// except that a code point is never split.
std::vector<qsizetype> referenceClusters(const QString& text) {
    std::vector<qsizetype> lengths;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
        if (to < text.size() && text.at(to).isLowSurrogate() && text.at(to - 1).isHighSurrogate())
            continue; // never inside a code point
        qsizetype bytes = 0;
        for (qsizetype i = from; i < to; ++i) {
            const char16_t u = text.at(i).unicode();
            bytes += QChar::isSurrogate(u) ? 2 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
        lengths.push_back(bytes);
        from = to;
    }
    return lengths;
}

std::vector<qsizetype> cursorClusters(const QByteArray& utf8) {
    std::vector<qsizetype> lengths;
    GraphemeCursor cursor(utf8);
    while (const qsizetype len = cursor.next())
        lengths.push_back(len);
    return lengths;
}

// Where two splits first differ, with the code points around it.
QByteArray firstDifference(const QString& text, const std::vector<qsizetype>& got,
                           const std::vector<qsizetype>& want) {
    qsizetype offset = 0;
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        if (got[i] != want[i]) {
            const QByteArray utf8 = text.toUtf8();
            const QString around =
                QString::fromUtf8(utf8.mid(std::max<qsizetype>(0, offset - 8), 24));
            QByteArray where = "first difference at byte " + QByteArray::number(offset) + ":";
            for (char32_t cp : around.toUcs4())
                where += " U+" + QByteArray::number(uint(cp), 16);
            return where;
        }
        offset += got[i];
    }
    return "one split is a prefix of the other";
}

QString fromCodePoint(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
}

bool isScalarValue(char32_t cp) {
    return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF);
}

} // namespace

class TestGraphemeClusters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void agreesWithQtNextToEveryCodePoint_data();
    void agreesWithQtNextToEveryCodePoint();
    void agreesWithQtBetweenPlainLetters();
    void longStretchesAgreeWithQt_data();
    void longStretchesAgreeWithQt();
    void plainCountAgreesWithCursor_data();
    void plainCountAgreesWithCursor();
    void plainCountRejectsWhatMayCombine_data();
    void plainCountRejectsWhatMayCombine();
    void countStopsAtLimit();
};

void TestGraphemeClusters::agreesWithQtNextToEveryCodePoint_data() {
    QTest::addColumn<QString>("neighbour");
    QTest::newRow("Latin letter") << QStringLiteral("a");
    QTest::newRow("Cyrillic letter") << QStringLiteral("Я");
    QTest::newRow("LF") << QStringLiteral("\n");
    QTest::newRow("CR") << QStringLiteral("\r");
    QTest::newRow("tab") << QStringLiteral("\t");
    QTest::newRow("combining acute") << QStringLiteral("\u0301");
    QTest::newRow("zero width joiner") << QStringLiteral("\u200D");
    QTest::newRow("regional indicator") << fromCodePoint(0x1F1F7);
    QTest::newRow("emoji") << fromCodePoint(0x1F600);
}

// Every code point with a neighbour on either side, split by the cursor and
// by QTextBoundaryFinder: the fast paths must never disagree with the rules.
void TestGraphemeClusters::agreesWithQtNextToEveryCodePoint() {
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
        const QString c = fromCodePoint(cp);
        text += neighbour + c + neighbour + QLatin1Char('.');
    }
    const QByteArray utf8 = text.toUtf8();
    const std::vector<qsizetype> reference = referenceClusters(text);
    const std::vector<qsizetype> got = cursorClusters(utf8);
    QVERIFY2(got == reference, firstDifference(text, got, reference).constData());
    QCOMPARE(CountGraphemeClusters(utf8), qsizetype(reference.size()));
}

void TestGraphemeClusters::agreesWithQtBetweenPlainLetters() {
    // All pairs of Latin, Greek and Cyrillic letters that the fast path
    // splits without asking.
    QList<char32_t> letters;
    for (char32_t cp = 0x20; cp < 0x7F; ++cp)
        letters << cp;
    for (char32_t cp = 0xA0; cp < 0x530; ++cp)
        letters << cp;
    QString text;
    for (char32_t a : letters) {
        for (char32_t b : letters)
            text += fromCodePoint(a) + fromCodePoint(b);
    }
    const QByteArray utf8 = text.toUtf8();
    const std::vector<qsizetype> reference = referenceClusters(text);
    const std::vector<qsizetype> got = cursorClusters(utf8);
    QVERIFY2(got == reference, firstDifference(text, got, reference).constData());
}

void TestGraphemeClusters::longStretchesAgreeWithQt_data() {
    QTest::addColumn<QString>("text");
    // Most are far longer than one window of the full rules, with no certain break.
    QTest::newRow("one letter with 40000 accents") << QStringLiteral("x") + QStringLiteral("e") +
                                                          QString(40000, QChar(0x0301)) +
                                                          QStringLiteral("y");
    QTest::newRow("20000 decomposed letters") << QStringLiteral("e\u0301").repeated(20000);
    QTest::newRow("30001 regional indicators")
        << QStringLiteral("a") + fromCodePoint(0x1F1F7).repeated(30001) + QStringLiteral("b");
    QTest::newRow("5000 families")
        << QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91"
                             "\xA7")
               .repeated(5000);
    QTest::newRow("Hindi") << QStringLiteral("नमस्ते दुनिया, क्षत्रिय! ").repeated(3000);
    QTest::newRow("Chinese") << QStringLiteral("渐变文字，论坛").repeated(10000);
    // Qt misjudges a mark right after punctuation at the start of a string;
    // the cursor hands it the cluster before as well.
    QTest::newRow("spacing mark after a comma") << QStringLiteral("a,\u0903");
    QTest::newRow("virama after a number sign") << QStringLiteral("a#\u094D");
    QTest::newRow("spacing mark after a space") << QStringLiteral("x \u0903");
    QTest::newRow("mark after punctuation in Cyrillic") << QStringLiteral("Привет,\u0903 мир");
    QTest::newRow("Hangul jamo") << QStringLiteral("\u1100\u1161\u11A8").repeated(10000);
}

// Stretches that need the full rules are segmented a window at a time; the
// result must be the same as Qt's over the whole text. (Qt tailors Indic
// marks right after a space by the script of the text around them, however
// far; that case alone can differ.)
void TestGraphemeClusters::longStretchesAgreeWithQt() {
    QFETCH(QString, text);
    const QByteArray utf8 = text.toUtf8();
    const std::vector<qsizetype> reference = referenceClusters(text);
    const std::vector<qsizetype> got = cursorClusters(utf8);
    QVERIFY2(got == reference, firstDifference(text, got, reference).constData());
    QCOMPARE(CountGraphemeClusters(utf8), qsizetype(reference.size()));
}

void TestGraphemeClusters::plainCountAgreesWithCursor_data() {
    QTest::addColumn<int>("seed");
    for (int seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %d", seed) << seed;
}

// Random strings from bytes that matter to the plain check, of every length
// around the 16-byte blocks: wherever the plain count answers, it must agree.
void TestGraphemeClusters::plainCountAgreesWithCursor() {
    QFETCH(int, seed);
    static const char alphabet[] = {'a',        ' ',        '\r',       '\n',
                                    char(0xD0), char(0x9F), char(0xD1), char(0x80),
                                    char(0xC3), char(0xA9), char(0xC2), char(0xE2)};
    QRandomGenerator random{quint32(seed)};
    int answered = 0;
    for (int length = 0; length < 80; ++length) {
        for (int round = 0; round < 50; ++round) {
            QByteArray text;
            for (int i = 0; i < length; ++i) {
                // Mostly well-formed pairs, so many strings are plain.
                if (random.bounded(40) == 0) {
                    text += alphabet[random.bounded(int(sizeof alphabet))];
                } else {
                    static const char* const plain[] = {"a", "\r", "\n", "Я", "é", "ж", " "};
                    text += plain[random.bounded(7)];
                }
            }
            const qsizetype plain = CountPlainClusters(text);
            if (plain < 0)
                continue;
            ++answered;
            QCOMPARE(plain, CountGraphemeClusters(text, std::numeric_limits<qsizetype>::max()));
        }
    }
    QVERIFY2(answered > 1000, "the random strings were meant to be mostly plain");
}

void TestGraphemeClusters::plainCountRejectsWhatMayCombine_data() {
    QTest::addColumn<QByteArray>("text");
    const QByteArray pad(20, 'x'); // past the first 16-byte block too
    QTest::newRow("combining accent") << QByteArray("e\xCC\x81");
    QTest::newRow("combining accent after a block") << pad + "e\xCC\x81" + pad;
    QTest::newRow("three-byte character") << pad + "\xE2\x82\xAC";
    QTest::newRow("lone continuation") << pad + "\x80" + pad;
    QTest::newRow("truncated letter at the end") << pad + "\xD0";
    QTest::newRow("lead followed by a letter") << pad +
                                                      "\xD0"
                                                      "a" +
                                                      pad;
    QTest::newRow("soft hyphen lead") << pad + "\xC2\xAD" + pad;
    QTest::newRow("lone continuation first") << "\x80" + pad;
}

void TestGraphemeClusters::plainCountRejectsWhatMayCombine() {
    QFETCH(QByteArray, text);
    QCOMPARE(CountPlainClusters(text), qsizetype(-1));
}

void TestGraphemeClusters::countStopsAtLimit() {
    const QByteArray text = QByteArray("e\xCC\x81").repeated(1000);
    QCOMPARE(CountGraphemeClusters(text), qsizetype(1000));
    QCOMPARE(CountGraphemeClusters(text, 2), qsizetype(2));
    QCOMPARE(CountGraphemeClusters(QByteArray(), 2), qsizetype(0));
}

QTEST_GUILESS_MAIN(TestGraphemeClusters)
#include "tst_graphemeclusters.moc"
