// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One colour for every N characters: blocks of N clusters step the gradient
// as single characters would, and merging and fitting join whole blocks.
#include "markup/CodeWriter.h"

#include <QRegularExpression>
#include <QTest>

using namespace huestrand;

namespace {

// The text of each BB-code piece, in order.
QStringList pieceTexts(const QByteArray& code) {
    // The capture stops at the next bracket, so this serves only texts without "[" and colours in
    // lower-case hex.
    static const QRegularExpression piece(QStringLiteral("\\[color=#[0-9a-f]{6}\\]([^\\[]*)\\["));
    QStringList texts;
    for (const QRegularExpressionMatch& m : piece.globalMatch(QString::fromUtf8(code)))
        texts << m.captured(1);
    return texts;
}

// Sets only the kind and the block size; merging, fitting and the rest stay at their defaults for
// the caller to change.
CodeOptions bbcode(qsizetype perColour) {
    CodeOptions options;
    options.kind = CodeKind::BBCode;
    options.charsPerColour = perColour;
    return options;
}

} // namespace

// The tests judge the finished BB-code by its tags and the text between them. Each block should
// show up there as one piece, or as an undivided part of a longer one.
class TestColourBlocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blocksStepLikeCharacters_data();
    void blocksStepLikeCharacters();
    void oneIsTheUsualCode();
    void mergeAndFitJoinWholeBlocks_data();
    void mergeAndFitJoinWholeBlocks();
    void zeroIsRefused();
};

// The shorter text keeps the first character of each block. "привет!!" in threes splits into
// "при", "вет" and "!!", which gives "пв!". Blocks count characters, not bytes.
void TestColourBlocks::blocksStepLikeCharacters_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("perColour");
    QTest::addColumn<QByteArray>("shorter"); // the text of one character a block
    QTest::newRow("pairs") << QByteArray("abcdef") << 2 << QByteArray("ace");
    QTest::newRow("last block shorter") << QByteArray("abcde") << 2 << QByteArray("ace");
    QTest::newRow("threes, Cyrillic") << QByteArray("привет!!") << 3 << QByteArray("пв!");
    QTest::newRow("more than the text") << QByteArray("abc") << 5 << QByteArray("a");
}

void TestColourBlocks::blocksStepLikeCharacters() {
    QFETCH(QByteArray, text);
    QFETCH(int, perColour);
    QFETCH(QByteArray, shorter);
    Gradient gradient = Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255));
    // An inner stop off the middle and a space other than srgb make a wrong step visible, where an
    // even two-colour blend might hide it.
    gradient.stops.insert(1, GradientStop{RgbColor(0, 200, 0), 40.0});
    gradient.space = ColorSpace::Oklch;
    const CodeResult blocks = MakeCode(text, gradient, bbcode(perColour));
    QCOMPARE(blocks.status, CodeWriter::Status::Ok);
    // A block takes the colour its first character would take in a text of
    // one character a block.
    const CodeResult single = MakeCode(shorter, gradient, bbcode(1));
    static const QRegularExpression colour(QStringLiteral("#[0-9a-f]{6}"));
    QStringList blockColours, singleColours;
    for (const auto& m : colour.globalMatch(QString::fromUtf8(blocks.code)))
        blockColours << m.captured();
    for (const auto& m : colour.globalMatch(QString::fromUtf8(single.code)))
        singleColours << m.captured();
    // With a single block there is no gradient to step along, so the expected colour is given
    // outright: that of the first stop.
    if (shorter.size() == 1)
        singleColours = {QStringLiteral("#ff0000")};
    QCOMPARE(blockColours, singleColours);
    const QStringList texts = pieceTexts(blocks.code);
    QCOMPARE(texts.join(QString()), QString::fromUtf8(text));
    // Only the last block may be short. The size counts UTF-16 units, which equals characters for
    // the ASCII and Cyrillic used here.
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        QCOMPARE(texts[i].size(), perColour);
}

// Leaving charsPerColour alone must give the same bytes as setting it to 1, with a tag for each of
// the five letters.
void TestColourBlocks::oneIsTheUsualCode() {
    const Gradient gradient = Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255));
    CodeOptions usual;
    usual.kind = CodeKind::BBCode;
    QCOMPARE(MakeCode("Hello", gradient, bbcode(1)).code, MakeCode("Hello", gradient, usual).code);
    QCOMPARE(pieceTexts(MakeCode("Hello", gradient, usual).code).size(), 5);
}

// A merge of -1 and a maxLength of 0 mean that the option is left unset, so each row tries one way
// of joining.
void TestColourBlocks::mergeAndFitJoinWholeBlocks_data() {
    QTest::addColumn<int>("perColour");
    QTest::addColumn<double>("merge");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("merge, pairs") << 2 << 0.06 << 0;
    QTest::newRow("merge, threes") << 3 << 0.1 << 0;
    QTest::newRow("fit, pairs") << 2 << -1.0 << 400;
    QTest::newRow("fit, fours") << 4 << -1.0 << 300;
}

void TestColourBlocks::mergeAndFitJoinWholeBlocks() {
    QFETCH(int, perColour);
    QFETCH(double, merge);
    QFETCH(int, maxLength);
    // 61 leaves a remainder of 1 for blocks of 2, 3 and 4, so every row ends in a short block.
    const QByteArray text(61, 'x');
    Gradient gradient = Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255));
    gradient.space = ColorSpace::Oklab;
    CodeOptions options = bbcode(perColour);
    if (merge >= 0)
        options.merge = merge;
    if (maxLength > 0)
        options.maxLength = maxLength;
    const CodeResult made = MakeCode(text, gradient, options);
    QCOMPARE(made.status, CodeWriter::Status::Ok);
    const QStringList texts = pieceTexts(made.code);
    // Fewer tags than blocks, and none of them splits a block.
    QVERIFY(texts.size() > 1);
    // The right side is the number of blocks, rounded up: 31 for pairs, 21 for threes, 16 for
    // fours. Unjoined, the pairs would need 774 bytes and the fours 429, so both length limits
    // force joining.
    QVERIFY(texts.size() < (text.size() + perColour - 1) / perColour);
    // The last piece is exempt because it may hold the short block.
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        QVERIFY2(texts[i].size() % perColour == 0, qPrintable(texts.join(QLatin1Char('|'))));
    if (maxLength > 0)
        QVERIFY(made.code.size() <= maxLength);
}

// A block size of zero must be caught both by the check that returns a message and by the writer
// itself, through its status.
void TestColourBlocks::zeroIsRefused() {
    CodeOptions options = bbcode(0);
    QVERIFY(!CheckCodeOptions(options).isEmpty());
    CodeWriter writer("abc", Gradient::TwoColor(colors::clBlack, colors::clWhite), options);
    QCOMPARE(writer.status(), CodeWriter::Status::BadOptions);
}

QTEST_MAIN(TestColourBlocks)
#include "tst_colourblocks.moc"
