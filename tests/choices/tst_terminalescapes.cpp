// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/CodeSettings.h"
#include "choices/TerminalEscapes.h"
#include "unicode/GraphemeClusters.h"

#include <QTest>

using namespace huestrand;

// Checks how escape sequences are taken out of a text and how they come back in the coloured code.
// The split test covers the parting, the written test the whole path through WriteCode, and the
// chunked test an EscapeReinserter fed by hand. A sequence's place is its byte offset in the plain
// text, which links the two halves: SplitTerminalEscapes records it and the reinserter puts the
// bytes back there.
class TestTerminalEscapes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
    void written_data();
    void written();
    void chunked_data();
    void chunked();
};

void TestTerminalEscapes::split_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArrayList>("sequences"); // each as "at:bytes"
    QTest::newRow("none") << QByteArray("abc") << QByteArray("abc") << QByteArrayList{};
    // Offsets count bytes of the plain text: the reset starts at byte 9 of the input but is listed
    // at 2, after "ab".
    QTest::newRow("CSI") << QByteArray("\x1b[1;31mab\x1b[0m") << QByteArray("ab")
                         << QByteArrayList{"0:\x1b[1;31m", "2:\x1b[0m"};
    QTest::newRow("CSI with intermediates")
        << QByteArray("a\x1b[?25hb") << QByteArray("ab") << QByteArrayList{"1:\x1b[?25h"};
    QTest::newRow("OSC to BEL") << QByteArray("a\x1b]0;title\ab") << QByteArray("ab")
                                << QByteArrayList{"1:\x1b]0;title\a"};
    QTest::newRow("OSC to ST, a link")
        << QByteArray("\x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\") << QByteArray("link")
        << QByteArrayList{"0:\x1b]8;;http://x\x1b\\", "4:\x1b]8;;\x1b\\"};
    // The literal is cut after \x1b because a hex escape takes every hex digit that follows, and
    // would swallow the 7 and the b.
    QTest::newRow("ESC x") << QByteArray("a\x1b"
                                         "7b\x1b(Bc")
                           << QByteArray("abc")
                           << QByteArrayList{"1:\x1b"
                                             "7",
                                             "2:\x1b(B"};
    QTest::newRow("ESC at the end")
        << QByteArray("ab\x1b") << QByteArray("ab") << QByteArrayList{"2:\x1b"};
    QTest::newRow("CSI cut off by the end")
        << QByteArray("ab\x1b[1;3") << QByteArray("ab") << QByteArrayList{"2:\x1b[1;3"};
    // The letter's first byte, 0xD0, cannot belong to a CSI sequence, so the sequence ends before
    // it and the letter stays in the text.
    QTest::newRow("CSI broken off by a letter of the text")
        << QByteArray("a\x1b[1\xd0\x96") << QByteArray("a\xd0\x96") << QByteArrayList{"1:\x1b[1"};
    QTest::newRow("a multi-byte letter after ESC stays whole")
        << QByteArray("a\x1b\xd0\x96") << QByteArray("a\xd0\x96") << QByteArrayList{"1:\x1b"};
}

void TestTerminalEscapes::split() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArrayList, sequences);
    // Both functions must agree: true exactly when at least one sequence is listed.
    QCOMPARE(HasTerminalEscapes(text), !sequences.isEmpty());
    const EscapedText escaped = SplitTerminalEscapes(text);
    QCOMPARE(escaped.plain, plain);
    QByteArrayList got;
    for (const EscapedText::Sequence& s : escaped.sequences)
        got.append(QByteArray::number(s.at) + ':' + s.bytes);
    QCOMPARE(got, sequences);
}

// Through the one write function: the terminal keeps each sequence and sets
// the colour again after it; markup leaves them out; none takes a step.
void TestTerminalEscapes::written_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("code");
    // Each row has two visible characters, A and B, so they take the two ends of the default
    // gradient, black and white.
    const QByteArray black = "\x1b[38;2;0;0;0m", white = "\x1b[38;2;255;255;255m", end = "\x1b[39m";
    // B's colour is written, then the reset, then the colour again, since the reset would
    // otherwise leave B uncoloured.
    QTest::newRow("ansi: bold stays, reset cannot end the colour")
        << int(CodeKind::Ansi) << QByteArray("\x1b[1mA\x1b[0mB")
        << black + "\x1b[1m" + black + "A" + white + "\x1b[0m" + white + "B" + end;
    // The sequence sits at offset 2, the end of the plain text, yet the colour is still repeated
    // before the closing code.
    QTest::newRow("ansi: after the last character, before the final reset")
        << int(CodeKind::Ansi) << QByteArray("AB\x1b[0m")
        << black + "A" + white + "B" + "\x1b[0m" + white + end;
    QTest::newRow("ansi256: a title in the middle")
        << int(CodeKind::Ansi256) << QByteArray("A\x1b]0;\xd1\x82\aB")
        << QByteArray("\x1b[38;5;16mA\x1b[38;5;231m\x1b]0;\xd1\x82\a\x1b[38;5;231mB\x1b[39m");
    // If the leading sequence or the last ESC took a step, A and B would no longer get the ends of
    // the gradient.
    QTest::newRow("bbcode leaves them out")
        << int(CodeKind::BBCode) << QByteArray("\x1b[1mA\x1b[0mB\x1b")
        << QByteArray("[color=#000000]A[/color][color=#ffffff]B[/color]");
    QTest::newRow("html leaves them out, no step")
        << int(CodeKind::HtmlDoubleQuoted) << QByteArray("A\x1b[31m\x1b[1mB")
        << QByteArray("<span style=\"color:#000000\">A</span><span "
                      "style=\"color:#ffffff\">B</span>");
}

void TestTerminalEscapes::written() {
    QFETCH(int, kind);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, code);
    CodeSettings settings;
    settings.kind = CodeKind(kind);
    settings.measure = true;
    QByteArray out;
    const CodeReport report = WriteCode(text, MakeCodeRequest(settings), [&](QByteArrayView c) {
        out += c;
        return true;
    });
    QCOMPARE(int(report.status), int(CodeWriter::Status::Ok));
    QCOMPARE(out, code);
    // The figures count the code as written, the sequences put back included.
    QCOMPARE(report.stats.bytes, out.size());
    // In the row with a title, a two-byte letter makes this count one less than the bytes.
    QCOMPARE(report.stats.codePoints, QString::fromUtf8(out).toUcs4().size());
    // Given the text's scan, as the command line gives it: the same code.
    const TextScan scan = ScanText(text);
    QByteArray scanned;
    WriteCode(
        text, MakeCodeRequest(settings),
        [&](QByteArrayView c) {
            scanned += c;
            return true;
        },
        &scan);
    QCOMPARE(scanned, code);
}

// The code may come in chunks of any size, with a sequence of the writer's
// split between two: the text's sequences go back to the same places, and
// the colour after each is the one in force there.
void TestTerminalEscapes::chunked_data() {
    QTest::addColumn<bool>("merged");
    QTest::newRow("a colour a character") << false;
    // One run: no sequence of the writer's between the characters.
    QTest::newRow("one colour for all") << true;
}

void TestTerminalEscapes::chunked() {
    QFETCH(bool, merged);
    // The plain text is 8 bytes long, with sequences at 0, 2, 4 and 8, so the start, the middle
    // and the very end are covered.
    const QByteArray text = "\x1b[1mAb\x1b]0;t\acd\x1b[0m e\nf\x1b[2J";
    CodeSettings settings;
    settings.kind = CodeKind::Ansi;
    if (merged)
        settings.merge = 1.0;
    const EscapedText escaped = SplitTerminalEscapes(text);
    QByteArray code;
    WriteCode(escaped.plain, MakeCodeRequest(settings), [&](QByteArrayView c) {
        code += c;
        return true;
    });
    const QByteArray firstColour = code.left(code.indexOf('m') + 1);
    const qsizetype lastAt = code.lastIndexOf("\x1b[38;");
    // From the last colour sequence through its closing m; with one run it equals firstColour.
    const QByteArray lastColour = code.mid(lastAt, code.indexOf('m', lastAt) + 1 - lastAt);
    EscapeReinserter whole(escaped);
    // The code fed in one piece is the reference. The three checks below tie it to known places,
    // so the loop does not just compare the reinserter with itself.
    const QByteArray expected = whole.feed(code) + whole.finish();
    QVERIFY(expected.startsWith(firstColour + "\x1b[1m" + firstColour + "A"));
    QVERIFY(expected.contains("\x1b[0m\x1b[38;2;"));
    QVERIFY(expected.endsWith("f\x1b[2J" + lastColour + "\x1b[39m"));
    for (qsizetype size = 1; size < code.size(); ++size) {
        // A new reinserter for each size, since it carries its place in the text from one feed to
        // the next.
        EscapeReinserter reinserter(escaped);
        QByteArray got;
        // The last chunk may be shorter: 10 bytes in steps of 4 go as 4, 4 and 2.
        for (qsizetype at = 0; at < code.size(); at += size)
            got +=
                reinserter.feed(QByteArrayView(code).sliced(at, std::min(size, code.size() - at)));
        got += reinserter.finish();
        QCOMPARE(got, expected);
    }
}

QTEST_GUILESS_MAIN(TestTerminalEscapes)
#include "tst_terminalescapes.moc"
