// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/JoiningText.h"
#include "gradient/Gradient.h"
#include "markup/CodeWriter.h"
#include "markup/MakeGradientCode.h"
#include "markup/PieceRing.h"
#include "unicode/GraphemeClusters.h"

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

namespace {

// The whole code on one thread, from a scan of the text in one part.
QByteArray oneThread(const QByteArray& text, const Gradient& gradient, CodeKind kind, TagKind tag) {
    GradientCodeWriter writer(text, gradient, kind, tag);
    QByteArray code(writer.totalSize() + 16, Qt::Uninitialized);
    code.truncate(writer.write(code.data(), code.data() + code.size()) - code.data());
    return code;
}

// The ring's code, stretch by stretch.
QByteArray byRing(PieceRing& ring) {
    QByteArray code;
    while (!ring.atEnd())
        code += ring.next();
    return code;
}

} // namespace

class TestPieceRing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameCodeAsOneThread_data();
    void sameCodeAsOneThread();
    void partTooLongForABuffer();
    void stoppedHalfWay();
    void longTextThroughCodeWriter();
};

void TestPieceRing::sameCodeAsOneThread_data() {
    QTest::addColumn<qsizetype>("partBytes");
    QTest::addColumn<Gradient>("gradient");
    QTest::addColumn<int>("kind");
    Gradient stops = Gradient::TwoColor(ColorValue(0x102030), ColorValue(0xF0E0D0));
    stops.stops.insert(1, {ColorValue(0x00FF00), 30.0});
    stops.space = ColorSpace::Oklch;
    for (const qsizetype part : {qsizetype(16), qsizetype(61), qsizetype(256)}) {
        const QByteArray name = QByteArray::number(part);
        QTest::newRow(name + " two colours")
            << part << Gradient::TwoColor(ColorValue(0x000000), ColorValue(0xFFFFFF))
            << int(CodeKind::HtmlDoubleQuoted);
        QTest::newRow(name + " stops, bbcode") << part << stops << int(CodeKind::BBCode);
    }
}

void TestPieceRing::sameCodeAsOneThread() {
    QFETCH(qsizetype, partBytes);
    QFETCH(Gradient, gradient);
    QFETCH(int, kind);
    QRandomGenerator random{quint32(partBytes)};
    // Lengths around one, two and many parts, so that the last part is
    // short, empty or whole.
    for (const qsizetype base : {partBytes, 2 * partBytes, 9 * partBytes}) {
        for (qsizetype bytes = base - 5; bytes <= base + 5; ++bytes) {
            const QByteArray text = JoiningText(random, bytes);
            const TextScan scan = ScanTextInParts(text, partBytes, 3);
            QCOMPARE(scan.clusters, ScanText(text).clusters);
            const QByteArray expected = oneThread(text, gradient, CodeKind(kind), TagKind::SpanTag);
            const auto ring =
                PieceRing::make(text, gradient, CodeKind(kind), TagKind::SpanTag, scan, 3);
            if (scan.marks.empty() || scan.clusters <= 1) {
                QVERIFY(!ring);
                continue;
            }
            QVERIFY(ring);
            QCOMPARE(byRing(*ring), expected);
        }
    }
}

void TestPieceRing::partTooLongForABuffer() {
    // No place to cut in the Cyrillic middle, whose code is longer than any
    // buffer the threads fill: the reader writes it a chunk at a time.
    const QByteArray text = TextWithALongUncutMiddle();
    const TextScan scan = ScanTextInParts(text, 512, 4);
    QVERIFY(scan.marks.size() > 2);
    const Gradient gradient = Gradient::TwoColor(ColorValue(0x123456), ColorValue(0xFEDCBA));
    const auto ring =
        PieceRing::make(text, gradient, CodeKind::HtmlDoubleQuoted, TagKind::SpanTag, scan, 4);
    QVERIFY(ring);
    QCOMPARE(byRing(*ring),
             oneThread(text, gradient, CodeKind::HtmlDoubleQuoted, TagKind::SpanTag));
}

void TestPieceRing::stoppedHalfWay() {
    // A reader that stops early lets the threads go, however many wait.
    QRandomGenerator random(7);
    const QByteArray text = JoiningText(random, 100000);
    const TextScan scan = ScanTextInParts(text, 64, 4);
    const auto ring = PieceRing::make(text, Gradient::TwoColor(ColorValue(0), ColorValue(0xFFFFFF)),
                                      CodeKind::HtmlDoubleQuoted, TagKind::SpanTag, scan, 4);
    QVERIFY(ring);
    QVERIFY(!ring->next().isEmpty());
    QVERIFY(!ring->atEnd());
}

void TestPieceRing::longTextThroughCodeWriter() {
    // Long enough that its scan has marks, so the default path takes the
    // ring; the code is the one-thread writer's.
    QRandomGenerator random(11);
    const QByteArray text = JoiningText(random, qsizetype(5) << 20);
    const TextScan scan = ScanText(text);
    if (scan.marks.empty())
        QSKIP("a single core: the text is scanned in one part");
    const Gradient gradient = Gradient::TwoColor(ColorValue(0x000000), ColorValue(0xFFFFFF));
    CodeOptions options;
    options.kind = CodeKind::HtmlDoubleQuoted;
    options.tag = TagKind::SpanTag;
    const CodeResult result = MakeCode(text, gradient, options);
    QCOMPARE(result.code, oneThread(text, gradient, options.kind, options.tag));
}

QTEST_GUILESS_MAIN(TestPieceRing)
#include "tst_piecering.moc"
