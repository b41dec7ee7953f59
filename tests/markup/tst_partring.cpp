// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/JoiningText.h"
#include "gradient/Gradient.h"
#include "markup/CodeWriter.h"
#include "markup/PartRing.h"
#include "parallel/ForEachPart.h"
#include "unicode/GraphemeClusters.h"

#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <system_error>

Q_DECLARE_METATYPE(huestrand::CodeOptions)

using namespace huestrand;

namespace {

// Every chunk of the writer's code.
QByteArray codeOf(const QByteArray& text, const Gradient& gradient, const CodeOptions& options,
                  const TextScan& scan) {
    CodeWriter writer(text, gradient, options, &scan);
    QByteArray code;
    while (!writer.atEnd())
        code += writer.nextChunk();
    return code;
}

// The code of one writer on one thread: the same scan with no place marked
// to take the text up at.
QByteArray oneThread(const QByteArray& text, const Gradient& gradient, const CodeOptions& options,
                     TextScan scan) {
    scan.marks.clear();
    return codeOf(text, gradient, options, scan);
}

CodeOptions templateOptions(const char* text, bool escape = false) {
    CodeOptions options;
    options.kind = CodeKind::Template;
    options.templateText = QString::fromUtf8(text);
    options.escape = escape;
    return options;
}

CodeOptions kindOptions(CodeKind kind, CodeStyles styles = {}) {
    CodeOptions options;
    options.kind = kind;
    options.styles = styles;
    return options;
}

} // namespace

class TestPartRing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameCodeAsOneThread_data();
    void sameCodeAsOneThread();
    void partTooLongForABuffer();
    void stoppedHalfWay();
    void longText();
    void threadsRefused();
    void threadsNeverRun();
};

void TestPartRing::initTestCase() {
    if (MostThreads() < 2)
        QSKIP("a single core: the code is written on one thread");
}

void TestPartRing::sameCodeAsOneThread_data() {
    QTest::addColumn<qsizetype>("partBytes");
    QTest::addColumn<CodeOptions>("options");
    CodeStyles bold;
    bold.bold = true;
    CodeStyles lines;
    lines.underline = true;
    lines.strike = true;
    const struct {
        const char* name;
        CodeOptions options;
    } kinds[] = {
        {"ansi", kindOptions(CodeKind::Ansi)},
        {"ansi256", kindOptions(CodeKind::Ansi256)},
        {"ansi, bold", kindOptions(CodeKind::Ansi, bold)},
        {"template", templateOptions("&#{hex}{text}")},
        {"template, escaped", templateOptions("<{r},{g},{b}>{text}</{HEX}>", true)},
        {"html, lines", kindOptions(CodeKind::HtmlDoubleQuoted, lines)},
        {"latex", kindOptions(CodeKind::Latex)},
        {"mc-json", kindOptions(CodeKind::McJson)},
        {"minimessage", kindOptions(CodeKind::MiniMessage)},
    };
    for (const qsizetype part : {qsizetype(16), qsizetype(61), qsizetype(256)}) {
        for (const auto& kind : kinds)
            QTest::newRow(QByteArray::number(part) + " " + kind.name) << part << kind.options;
    }
}

void TestPartRing::sameCodeAsOneThread() {
    QFETCH(qsizetype, partBytes);
    QFETCH(CodeOptions, options);
    QRandomGenerator random{quint32(partBytes)};
    Gradient gradient = Gradient::TwoColor(ColorValue(0x102030), ColorValue(0xF0E0D0));
    gradient.stops.insert(1, {ColorValue(0x00FF00), 30.0});
    gradient.space = ColorSpace::Oklch;
    // Lengths around one, two and many parts, so that the last part is
    // short, empty or whole.
    for (const qsizetype base : {partBytes, 2 * partBytes, 9 * partBytes}) {
        for (qsizetype bytes = base - 5; bytes <= base + 5; ++bytes) {
            const QByteArray text = JoiningText(random, bytes);
            const TextScan scan = ScanTextInParts(text, partBytes, 3);
            QCOMPARE(codeOf(text, gradient, options, scan),
                     oneThread(text, gradient, options, scan));
        }
    }
}

void TestPartRing::partTooLongForABuffer() {
    // No place to cut in the Cyrillic middle, whose code is longer than any
    // buffer the threads fill: the reader writes it a chunk at a time.
    const QByteArray text = TextWithALongUncutMiddle();
    const TextScan scan = ScanTextInParts(text, 512, 4);
    QVERIFY(scan.marks.size() > 2);
    const Gradient gradient = Gradient::TwoColor(ColorValue(0x123456), ColorValue(0xFEDCBA));
    const CodeOptions options = kindOptions(CodeKind::Ansi);
    QCOMPARE(codeOf(text, gradient, options, scan), oneThread(text, gradient, options, scan));
}

void TestPartRing::stoppedHalfWay() {
    // A reader that stops early lets the threads go, however many wait.
    QRandomGenerator random(7);
    const QByteArray text = JoiningText(random, 200000);
    const TextScan scan = ScanTextInParts(text, 64, 4);
    CodeWriter writer(text, Gradient::TwoColor(ColorValue(0), ColorValue(0xFFFFFF)),
                      kindOptions(CodeKind::Ansi256), &scan);
    QVERIFY(!writer.nextChunk().isEmpty());
    QVERIFY(!writer.atEnd());
}

void TestPartRing::longText() {
    // Long enough that the text's own scan has marks, as the command line's has.
    QRandomGenerator random(11);
    const QByteArray text = JoiningText(random, qsizetype(5) << 20);
    const TextScan scan = ScanText(text);
    QVERIFY(!scan.marks.empty());
    const Gradient gradient = Gradient::TwoColor(ColorValue(0x000000), ColorValue(0xFFFFFF));
    const CodeOptions options = kindOptions(CodeKind::Ansi);
    const CodeResult result = MakeCode(text, gradient, options);
    QCOMPARE(result.status, CodeWriter::Status::Ok);
    QCOMPARE(result.code, oneThread(text, gradient, options, scan));
}

namespace {

// Parts whose code tells them apart, some too long for the ring's buffers.
QByteArray partCode(qsizetype part) {
    return "part " + QByteArray::number(part) + ";";
}
std::function<PartRing::Writer()> partWriters() {
    return [] {
        return [](qsizetype part, QByteArray& bytes) -> qsizetype {
            if (part % 5 == 3)
                return -1;
            bytes = partCode(part);
            return bytes.size();
        };
    };
}
// The parts' code as the ring hands it out, the reader writing its own.
QByteArray collect(PartRing& ring) {
    QByteArray all;
    while (!ring.atEnd()) {
        const PartRing::Part part = ring.take();
        all += part.byReader ? partCode(part.index) : part.bytes.toByteArray();
    }
    return all;
}
QByteArray allParts(qsizetype parts) {
    QByteArray all;
    for (qsizetype k = 0; k < parts; ++k)
        all += partCode(k);
    return all;
}

} // namespace

void TestPartRing::threadsRefused() {
    // The system refuses every thread after the first: one does it all.
    std::atomic<int> asked{0};
    const auto refuseAfterOne = [&asked](std::function<void()> run) {
        if (asked++ > 0)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(run));
    };
    const auto ring = PartRing::make(40, 4, partWriters(), refuseAfterOne);
    QVERIFY(ring);
    QCOMPARE(collect(*ring), allParts(40));

    // No thread at all: no ring, and the caller writes on its own thread.
    const auto refuseAll = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    QVERIFY(!PartRing::make(40, 4, partWriters(), refuseAll));
}

void TestPartRing::threadsNeverRun() {
    // Threads the system starts but never runs while the reader reads: it
    // writes every part itself instead of waiting for them.
    std::atomic<bool> go{false};
    const auto stalled = [&go](std::function<void()> run) {
        return std::thread([&go, run = std::move(run)] {
            while (!go)
                std::this_thread::yield();
            run();
        });
    };
    const auto ring = PartRing::make(40, 4, partWriters(), stalled);
    QVERIFY(ring);
    const QByteArray code = collect(*ring);
    go = true;
    QCOMPARE(code, allParts(40));
}

QTEST_GUILESS_MAIN(TestPartRing)
#include "tst_partring.moc"
