/*
 * Checks that a two-colour gradient sampled by GradientSampler gives, piece by piece, the colours
 * that MakeGradientCode writes into BB-code. The generator's output serves as the reference:
 * todaysColors parses it back into a list, and both tests compare the sampler with that list at
 * the same index. One test takes fixed rows chosen for their edge cases, the other random colours
 * and lengths.
 */
#include "generator/Gradient.h"
#include "generator/MakeGradientCode.h"
#include "generator/WebColor.h"

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

namespace {

// The colours today's generator writes for n plain characters, read back
// from its BB-code: "[color=#rrggbb]a[/color]" per piece.
QList<ColorValue> todaysColors(ColorValue begin, ColorValue end, qsizetype n) {
    const QByteArray code =
        MakeGradientCode(QByteArray(n, 'a'), begin, end, CodeKind::BBCode, TagKind::FontTag);
    // "[color=#" is 8 characters, the hex digits 6, "]a" 2 and "[/color]" 8, so a piece is 24 and
    // its digits start at offset 8. The stride holds only while each character gets a tag pair of
    // its own.
    constexpr qsizetype kPiece = 24;
    QList<ColorValue> colors;
    colors.reserve(n);
    for (qsizetype at = 0; at + kPiece <= code.size(); at += kPiece) {
        const QByteArray hex = code.mid(at + 8, 6);
        colors.append(*ParseWebColor(QString::fromLatin1(hex)));
    }
    return colors;
}

} // namespace

class TestGradient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoStopSrgbIsTodaysRule_data();
    void twoStopSrgbIsTodaysRule();
    void twoStopSrgbIsTodaysRuleOnRandomInputs();
};

void TestGradient::twoStopSrgbIsTodaysRule_data() {
    QTest::addColumn<uint>("begin");
    QTest::addColumn<uint>("end");
    QTest::addColumn<qsizetype>("n");
    QTest::newRow("black to white, 3") << 0x000000u << 0xFFFFFFu << qsizetype(3);
    QTest::newRow("white to black falls toward white") << 0xFFFFFFu << 0x000000u << qsizetype(3);
    // Red rises from 0x10 to 0xE0 while green and blue fall, so both directions are checked in one
    // gradient.
    QTest::newRow("mixed channels, 7") << 0x10F080u << 0xE02001u << qsizetype(7);
    QTest::newRow("equal colours") << 0x123456u << 0x123456u << qsizetype(50);
    QTest::newRow("two pieces") << 0x0000FFu << 0xFF0000u << qsizetype(2);
    QTest::newRow("one step over many pieces") << 0x000000u << 0x000001u << qsizetype(100001);
    QTest::newRow("falling channels over two million pieces")
        << 0xFF80FFu << 0x00FF01u << qsizetype(2'000'003);
}

void TestGradient::twoStopSrgbIsTodaysRule() {
    QFETCH(uint, begin);
    QFETCH(uint, end);
    QFETCH(qsizetype, n);
    const QList<ColorValue> expected = todaysColors(ColorValue(begin), ColorValue(end), n);
    // Must come before the loop, which indexes expected up to n - 1; a mismatch ends the test
    // here.
    QCOMPARE(expected.size(), n);
    const GradientSampler sampler(Gradient::TwoColor(ColorValue(begin), ColorValue(end)), n);
    for (qsizetype i = 0; i < n; ++i) {
        if (sampler.colorAt(i) != expected[i])
            QFAIL(qPrintable(
                QStringLiteral("piece %1: %2, today %3")
                    .arg(i)
                    .arg(FormatWebColor(sampler.colorAt(i)), FormatWebColor(expected[i]))));
    }
}

void TestGradient::twoStopSrgbIsTodaysRuleOnRandomInputs() {
    // The fixed seed repeats the same inputs on every run.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 300; ++round) {
        const ColorValue begin(random.bounded(0x1000000u));
        const ColorValue end(random.bounded(0x1000000u));
        // The bound is exclusive: 2 to 301 pieces in the first 250 rounds, up to 40001 in the last
        // 50.
        const qsizetype n = 2 + random.bounded(round < 250 ? 300 : 40000);
        const QList<ColorValue> expected = todaysColors(begin, end, n);
        const GradientSampler sampler(Gradient::TwoColor(begin, end), n);
        // Random order as well as in turn, so the sampler's run cache is not
        // what makes it right.
        for (qsizetype i = 0; i < n; ++i)
            QCOMPARE(sampler.colorAt(i), expected[i]);
        for (int probe = 0; probe < 50; ++probe) {
            const qsizetype i = random.bounded(n);
            QCOMPARE(sampler.colorAt(i), expected[i]);
        }
    }
}

QTEST_APPLESS_MAIN(TestGradient)
#include "tst_gradient.moc"
