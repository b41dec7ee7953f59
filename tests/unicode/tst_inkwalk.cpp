// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/InkWalk.h"

#include "unicode/GraphemeClusters.h"
#include "unicode/WhiteSpace.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace huestrand;

namespace {

// A text's clusters one at a time, the reference for the walk's masks.
struct Cluster {
    QByteArrayView bytes;
    bool white;
};
std::vector<Cluster> clustersOf(const QByteArray& text) {
    std::vector<Cluster> clusters;
    GraphemeCursor cursor(text);
    for (qsizetype at = 0, n; (n = cursor.next()) > 0; at += n) {
        const QByteArrayView bytes = QByteArrayView(text).sliced(at, n);
        clusters.push_back({bytes, IsWhiteSpaceCluster(bytes)});
    }
    return clusters;
}

// Spaces, their look-alikes, CR LF and long letters, with now and then
// what ends a simple stretch, in lengths on both sides of 64 bytes.
QByteArray randomText(QRandomGenerator& random) {
    static const char* const pieces[] = {"a",
                                         " ",
                                         "\t",
                                         "\r",
                                         "\n",
                                         "\r\n",
                                         "Ж",
                                         "\xC3\xA9",
                                         "«",
                                         "—",
                                         "\xC2\xA0" /* no-break space */,
                                         "\xE2\x80\x80" /* en quad */,
                                         "\xE2\x80\xAF",
                                         "\xE3\x80\x80" /* ideographic space */,
                                         "\xE3\x80\x81",
                                         "字"};
    static const char* const stretchEnds[] = {"e\xCC\x81",
                                              " \xCC\x81",
                                              "\xC2\x85" /* next line */,
                                              "\xE2\x80\x8B",
                                              "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                              "\xE1\x9A\x80" /* ogham space */,
                                              "\xFF"};
    QByteArray text;
    const int count = random.bounded(1, 600);
    const int breaks = random.bounded(2) ? 200 : 12; // long stretches, or short
    for (int i = 0; i < count; ++i) {
        text += random.bounded(breaks) == 0
                    ? stretchEnds[random.bounded(int(std::size(stretchEnds)))]
                    : pieces[random.bounded(int(std::size(pieces)))];
    }
    return text;
}

} // namespace

class TestInkWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takesAsTheClustersOneByOne();
    void stepsPastTheEnd();
};

// Steps taken in random amounts, from one to more than a block holds,
// against the clusters one at a time: how many are inked, which is first
// and where, with and without white space taking steps.
void TestInkWalk::takesAsTheClustersOneByOne() {
    QRandomGenerator random(21);
    qsizetype cutsInBlocks = 0;
    for (int round = 0; round < 3000; ++round) {
        const QByteArray text = randomText(random);
        const TextScan scan = ScanText(text);
        const std::vector<Cluster> clusters = clustersOf(text);
        const bool skipSpaces = random.bounded(2);
        InkWalk walk(text, scan, skipSpaces);
        std::size_t next = 0; // the reference's place
        while (next < clusters.size()) {
            const qsizetype steps =
                random.bounded(4) ? random.bounded(1, 8) : random.bounded(1, 300);
            InkedClusters expected;
            for (qsizetype left = steps; left > 0 && next < clusters.size(); ++next) {
                const Cluster& c = clusters[next];
                if (!c.white) {
                    if (expected.count++ == 0) {
                        expected.first = c.bytes;
                        expected.firstAt = qsizetype(next);
                    }
                }
                left -= !(c.white && skipSpaces);
            }
            const InkedClusters got = walk.take(steps);
            const QByteArray where =
                text.toHex() + " at cluster " + QByteArray::number(qlonglong(next));
            QVERIFY2(got.count == expected.count, where.constData());
            QVERIFY2(got.firstAt == expected.firstAt, where.constData());
            QVERIFY2(got.first.data() == expected.first.data(), where.constData());
            QVERIFY2(got.first.size() == expected.first.size(), where.constData());
            cutsInBlocks += steps > 1 && steps < 64;
        }
    }
    QVERIFY(cutsInBlocks > 10000);
}

// Asked for more than is left, the walk gives what there is, then nothing.
void TestInkWalk::stepsPastTheEnd() {
    const QByteArray text = QByteArray("ab  c\r\n").repeated(40);
    const TextScan scan = ScanText(text);
    for (const bool skipSpaces : {false, true}) {
        InkWalk walk(text, scan, skipSpaces);
        const InkedClusters all = walk.take(1000);
        QCOMPARE(all.count, qsizetype(3 * 40));
        QCOMPARE(all.firstAt, qsizetype(0));
        QCOMPARE(walk.take(1).count, qsizetype(0));
        QVERIFY(walk.take(1).first.isEmpty());
    }
    InkWalk walk(text, scan, true);
    QCOMPARE(walk.take(2).count, qsizetype(2));
    const InkedClusters c = walk.take(1); // the spaces before it take no step
    QCOMPARE(c.first, QByteArrayView("c"));
    QCOMPARE(c.firstAt, qsizetype(4));
}

QTEST_GUILESS_MAIN(TestInkWalk)
#include "tst_inkwalk.moc"
