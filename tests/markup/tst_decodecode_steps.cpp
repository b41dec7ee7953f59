// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The stops read back from our own terminal code write that code again:
// line breaks, which show no colour, took a step; white space written
// without a code of its own (--skip-spaces) took none.
#include "markup/CodeWriter.h"
#include "markup/DecodeCode.h"

#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

namespace {

QByteArray codeOf(const QByteArray& text, const Gradient& g, bool skipSpaces,
                  CodeKind kind = CodeKind::Ansi) {
    CodeOptions options;
    options.kind = kind;
    options.skipSpaces = skipSpaces;
    CodeWriter writer(text, g, options);
    QByteArray code;
    while (!writer.atEnd())
        code += writer.nextChunk();
    return code;
}

QByteArray randomText(QRandomGenerator& random) {
    static const char* const kPieces[] = {"a",  "b",    "\xd0\x96", " ",   "  ",       "\t",
                                          "\n", "\r\n", "\n\n",     "x y", "e\xcc\x81"};
    QByteArray text = "a";
    const int pieces = random.bounded(2, 30);
    for (int i = 0; i < pieces; ++i)
        text += kPieces[random.bounded(int(std::size(kPieces)))];
    return text + "z";
}

ColorValue randomColor(QRandomGenerator& random) {
    return RgbColor(random.bounded(256), random.bounded(256), random.bounded(256));
}

} // namespace

class TestDecodeCodeSteps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stopsWriteTheCodeAgain_data();
    void stopsWriteTheCodeAgain();
    void lineBreakTakesAStep();
    void lineBreaksAtTheEnds_data();
    void lineBreaksAtTheEnds();
};

void TestDecodeCodeSteps::stopsWriteTheCodeAgain_data() {
    QTest::addColumn<bool>("skipSpaces");
    QTest::newRow("white space takes steps") << false;
    QTest::newRow("white space skipped") << true;
}

void TestDecodeCodeSteps::stopsWriteTheCodeAgain() {
    QFETCH(bool, skipSpaces);
    QRandomGenerator random(skipSpaces ? 17 : 71);
    int exact = 0;
    for (int round = 0; round < 300; ++round) {
        const QByteArray text = randomText(random);
        // Two colours: with a step of unknown colour on a stop of three the
        // fit has no colour to put there.
        const Gradient g = Gradient::TwoColor(randomColor(random), randomColor(random));
        const QByteArray code = codeOf(text, g, skipSpaces);
        const std::optional<DecodeResult> read = DecodeGradientCode(code);
        QVERIFY(read);
        QCOMPARE(read->text, text);
        // Where BB-code of the same text and stops comes back exactly, so
        // must the terminal code; the stops fit is the same for both.
        const QByteArray bbCode = codeOf(text, g, skipSpaces, CodeKind::BBCode);
        const Gradient bbStops = StopsForDecoded(*DecodeGradientCode(bbCode));
        if (codeOf(text, bbStops, skipSpaces, CodeKind::BBCode) != bbCode)
            continue;
        ++exact;
        QCOMPARE(codeOf(text, StopsForDecoded(*read), skipSpaces), code);
    }
    QVERIFY(exact > 250);
}

void TestDecodeCodeSteps::lineBreakTakesAStep() {
    const QByteArray code =
        codeOf("ab\ncd", Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255)), false);
    const Gradient stops = StopsForDecoded(*DecodeGradientCode(code));
    QCOMPARE(stops.stops.size(), 2);
    QCOMPARE(stops.stops.front().color, RgbColor(255, 0, 0));
    QCOMPARE(stops.stops.back().color, RgbColor(0, 0, 255));
}

void TestDecodeCodeSteps::lineBreaksAtTheEnds_data() {
    stopsWriteTheCodeAgain_data();
}

// Line breaks before the first colour and after the last show no colour
// either. A final one is the same bytes as the command line's line end
// after the code; the reading reported says which it was. Stops come back
// exactly wherever BB-code of the same text does, and stops called exact
// (no error) write the same code again by that reading.
void TestDecodeCodeSteps::lineBreaksAtTheEnds() {
    QFETCH(bool, skipSpaces);
    QRandomGenerator random(skipSpaces ? 23 : 32);
    static const char* const kEnds[] = {"", "\n", "\r\n", "\n\n", "\n \n"};
    int exact = 0;
    for (int round = 0; round < 300; ++round) {
        const QByteArray text =
            kEnds[random.bounded(1, 5)] + randomText(random) + kEnds[random.bounded(5)];
        Gradient g = Gradient::TwoColor(randomColor(random), randomColor(random));
        if (round % 3 == 0)
            g.stops.insert(1, GradientStop{randomColor(random), std::nullopt});
        const QByteArray code = codeOf(text, g, skipSpaces);
        const std::optional<DecodeResult> read = DecodeGradientCode(code);
        QVERIFY(read);
        QCOMPARE(read->text, text);
        const DecodedStops stops = ReadStopsForDecoded(*read);
        QByteArray body = text, lineEnd;
        if (!stops.noNewline && body.endsWith('\n')) {
            lineEnd = body.endsWith("\r\n") ? "\r\n" : "\n";
            body.chop(lineEnd.size());
        }
        const bool same = codeOf(body, stops.gradient, stops.skipSpaces) + lineEnd == code;
        if (StopsErrorForDecoded(*read, stops) == 0)
            QVERIFY2(same, text.toPercentEncoding().constData());
        const QByteArray bbCode = codeOf(text, g, skipSpaces, CodeKind::BBCode);
        const Gradient bbStops = StopsForDecoded(*DecodeGradientCode(bbCode));
        if (codeOf(text, bbStops, skipSpaces, CodeKind::BBCode) != bbCode)
            continue;
        ++exact;
        QVERIFY2(same, text.toPercentEncoding().constData());
    }
    QVERIFY(exact > 250);
}

QTEST_GUILESS_MAIN(TestDecodeCodeSteps)
#include "tst_decodecode_steps.moc"
