// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/WhiteSpace.h"

#include "unicode/GraphemeClusters.h"
#include "unicode/SimpleClusterStarts.h"
#include "unicode/WhiteSpaceTally.h"

#include <unicode/uchar.h>

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

// Checks which text counts as white space, one layer on top of another. Single code points are
// first held against ICU's property. The counts and 64-bit masks over simple stretches are then
// held against a loop that asks IsWhiteSpaceCluster about one cluster at a time, and the tally by
// scan marks against a cursor that walks the whole text. The last two tests draw their texts from
// randomText with fixed seeds, so each run sees the same input.
class TestWhiteSpace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCodePointAsIcuHasIt();
    void stretchCountsAgreeWithClusters();
    void tallyByMarksAgreesWithClusters();
};

namespace {

// White space is mixed with characters whose bytes nearly match it: E2 81 9F is a space and E2 81
// 9E is not, E3 80 80 is and E3 80 81 is not. CR and LF also come singly, so a pair can form
// across two pieces.
const char* const kPieces[] = {"a",
                               " ",
                               "\t",
                               "\r",
                               "\n",
                               "\r\n",
                               "\x0B",
                               "\x0C",
                               "Ж",
                               "\xC3\xA9",
                               "«",
                               "»",
                               "—",
                               "\xC2\xA0" /* no-break space */,
                               "\xE2\x80\x80",
                               "\xE2\x80\x8A",
                               "\xE2\x80\xAF",
                               "\xE2\x81\x9F",
                               "\xE2\x81\x9E",
                               "\xE3\x80\x80" /* ideographic space */,
                               "\xE3\x80\x81"};
// Now and then what ends a simple stretch, so that most are long.
const char* const kStretchEnds[] = {"\xE2\x80\x8B" /* zero-width space */,
                                    "e\xCC\x81",
                                    " \xCC\x81",
                                    "\xC2\x85" /* next line */,
                                    "\xE1\x9A\x80" /* ogham space */,
                                    "\xE1\x9A\x81",
                                    "\xF0\x9F\x98\x80"};

// The count is of pieces, not bytes; the common pieces average about two bytes. One draw in 60
// takes a stretch end, so simple stretches run to some 59 pieces on average, about 120 bytes.
QByteArray randomText(QRandomGenerator& random, int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += random.bounded(60) == 0 ? kStretchEnds[random.bounded(int(std::size(kStretchEnds)))]
                                        : kPieces[random.bounded(int(std::size(kPieces)))];
    }
    return text;
}

} // namespace

void TestWhiteSpace::everyCodePointAsIcuHasIt() {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values and have no UTF-8 form to test.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
        // This is Unicode's White_Space property, which includes the no-break spaces.
        const bool white = u_isUWhiteSpace(UChar32(c));
        // The count of a stretch tells each code point by its bytes alone.
        if (IsWhiteSpaceCluster(utf8) != white ||
            CountSimpleWhiteSpace(utf8.constData(), utf8.constData() + utf8.size()) != white)
            QFAIL(qPrintable(QString::number(c, 16)));
    }
}

// The count over each simple stretch of a text against the stretch's clusters
// one at a time, on texts dense with spaces, their look-alikes and CR LF, in
// lengths on both sides of the 64-byte blocks.
void TestWhiteSpace::stretchCountsAgreeWithClusters() {
    QRandomGenerator random(15);
    qsizetype stretches = 0, long_ = 0;
    for (int round = 0; round < 3000; ++round) {
        const QByteArray text = randomText(random, random.bounded(1, 400));
        const TextScan scan = ScanText(text);
        GraphemeCursor walk(text, scan);
        for (;;) {
            const qsizetype at = walk.position();
            // An end beyond the cursor means a simple stretch starts here; otherwise the cursor
            // takes one ordinary cluster below.
            if (const qsizetype simpleEnd = walk.simpleEnd(); simpleEnd > at) {
                const char* const stop = text.constData() + simpleEnd;
                qsizetype white = 0;
                // The loop ends only if the cluster lengths add up to exactly the stretch, since
                // it tests for equality with stop.
                for (const char* p = text.constData() + at; p != stop;) {
                    const qsizetype n = SimpleClusterLength(p, stop);
                    white += IsWhiteSpaceCluster(QByteArrayView(p, n));
                    p += n;
                }
                QCOMPARE(CountSimpleWhiteSpace(text.constData() + at, stop), white);
                // The mask of a block's white clusters, from each place a block may begin.
                for (const char* p = text.constData() + at; stop - p >= 68;
                     p += SimpleClusterLength(p, stop)) {
                    // This call gets no end pointer, so the loop condition vouches for the bytes
                    // it reads. The four bytes past the block leave room for a cluster that starts
                    // at byte 63 and runs on to byte 65.
                    const std::uint64_t starts = SimpleClusterStarts64(p);
                    std::uint64_t expected = 0;
                    // Bit i is set when a white cluster starts at byte i. For a letter, a space
                    // and a two-byte no-break space the starts are 0, 1 and 2, so the mask is
                    // binary 110. CR LF sets the bit of its CR alone. The cast comes before the
                    // shift because shifts go up to 63.
                    for (const char* c = p; c < p + 64; c += SimpleClusterLength(c, stop))
                        expected |= std::uint64_t(IsWhiteSpaceCluster(
                                        QByteArrayView(c, SimpleClusterLength(c, stop))))
                                    << (c - p);
                    QCOMPARE(SimpleWhiteSpaceStarts64(p, stop, starts), expected);
                    // The combined call must give the same two masks as the separate calls.
                    std::uint64_t found = 0;
                    QCOMPARE(SimpleWhiteSpaceAndStarts64(p, stop, &found), expected);
                    QCOMPARE(found, starts);
                }
                ++stretches;
                long_ += simpleEnd - at > 128;
                walk.skipTo(simpleEnd);
                continue;
            }
            if (walk.next() == 0)
                break;
        }
    }
    qInfo("%lld stretches, %lld longer than 128 bytes", qlonglong(stretches), qlonglong(long_));
    // Guards against a pass on too little: without enough stretches, and enough of them longer
    // than two blocks, the comparisons above would prove little.
    QVERIFY(stretches > 3000 && long_ > 1000);
}

// The white space before each mark of a scan in small parts, against a walk
// of the whole text's clusters.
void TestWhiteSpace::tallyByMarksAgreesWithClusters() {
    QRandomGenerator random(16);
    for (int round = 0; round < 300; ++round) {
        const QByteArray text = randomText(random, random.bounded(1, 3000));
        const TextScan scan = ScanTextInParts(text, random.bounded(16, 300), 3);
        const WhiteSpaceTally tally = CountWhiteSpaceClusters(text, scan);
        QCOMPARE(tally.beforeMark.size(), scan.marks.size());
        // This cursor is given no scan, so the expected counts do not lean on the marks under
        // test.
        GraphemeCursor walk(text);
        qsizetype white = 0;
        std::size_t mark = 0;
        for (qsizetype n; (n = walk.next()) > 0;) {
            const qsizetype end = walk.position();
            white += IsWhiteSpaceCluster(QByteArrayView(text.constData() + end - n, n));
            // The cluster that ends at a mark is already in the count. Marks must therefore
            // ascend, with no repeats, and lie on cluster ends.
            if (mark < scan.marks.size() && scan.marks[mark].offset == end)
                QCOMPARE(tally.beforeMark[mark++], white);
        }
        // A mark inside a cluster would never equal an end and would hold up all marks after it,
        // which shows here as an index that stopped short.
        QCOMPARE(mark, scan.marks.size());
        QCOMPARE(tally.total, white);
    }
}

QTEST_GUILESS_MAIN(TestWhiteSpace)
#include "tst_whitespace.moc"
