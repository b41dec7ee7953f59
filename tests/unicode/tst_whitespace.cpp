// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/WhiteSpace.h"

#include "unicode/GraphemeClusters.h"

#include <unicode/uchar.h>

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

class TestWhiteSpace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCodePointAsIcuHasIt();
    void stretchCountsAgreeWithClusters();
};

void TestWhiteSpace::everyCodePointAsIcuHasIt() {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
        if (IsWhiteSpaceCluster(utf8) != bool(u_isUWhiteSpace(UChar32(c))))
            QFAIL(qPrintable(QString::number(c, 16)));
    }
}

// The count over each simple stretch of a text against the stretch's clusters
// one at a time, on texts dense with spaces, their look-alikes and CR LF, in
// lengths on both sides of the 64-byte blocks.
void TestWhiteSpace::stretchCountsAgreeWithClusters() {
    const char* const pieces[] = {"a",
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
    const char* const stretchEnds[] = {"\xE2\x80\x8B" /* zero-width space */,
                                       "e\xCC\x81",
                                       " \xCC\x81",
                                       "\xC2\x85" /* next line */,
                                       "\xE1\x9A\x80" /* ogham space */,
                                       "\xE1\x9A\x81",
                                       "\xF0\x9F\x98\x80"};
    QRandomGenerator random(15);
    qsizetype stretches = 0, long_ = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray text;
        const int count = random.bounded(1, 400);
        for (int i = 0; i < count; ++i) {
            text += random.bounded(60) == 0
                        ? stretchEnds[random.bounded(int(std::size(stretchEnds)))]
                        : pieces[random.bounded(int(std::size(pieces)))];
        }
        const TextScan scan = ScanText(text);
        GraphemeCursor walk(text, scan);
        for (;;) {
            const qsizetype at = walk.position();
            if (const qsizetype simpleEnd = walk.simpleEnd(); simpleEnd > at) {
                const char* const stop = text.constData() + simpleEnd;
                qsizetype white = 0;
                for (const char* p = text.constData() + at; p != stop;) {
                    const qsizetype n = SimpleClusterLength(p, stop);
                    white += IsWhiteSpaceCluster(QByteArrayView(p, n));
                    p += n;
                }
                QCOMPARE(CountSimpleWhiteSpace(text.constData() + at, stop), white);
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
    QVERIFY(stretches > 3000 && long_ > 1000);
}

QTEST_GUILESS_MAIN(TestWhiteSpace)
#include "tst_whitespace.moc"
