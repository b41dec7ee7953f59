// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The input of --decode in chunks: every byte once, in order, no UTF-8
// sequence cut but at the end, however many threads read ahead; a read that
// fails ends it, and so does the caller.
#include "cli/DecodeInput.h"
#include "markup/CodeStream.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace huestrand;

namespace {

QByteArray ownCode() {
    QByteArray text;
    for (int i = 0; text.size() < 60000; ++i)
        text += i % 3 ? "Привет, мир " : "a&b «x» — \n";
    return MakeGradientCode(text, RgbColor(255, 0, 0), RgbColor(0, 0, 255),
                            CodeKind::HtmlDoubleQuoted, TagKind::SpanTag);
}

// A file that fails at one read and tells which threads read it.
class Source : public QIODevice {
public:
    Source(QByteArray bytes, bool sequential, int failAt = -1)
        : m_bytes(std::move(bytes)), m_sequential(sequential), m_failAt(failAt) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return m_sequential; }
    qint64 bytesAvailable() const override {
        return m_sequential ? 0 : m_bytes.size() - m_at + QIODevice::bytesAvailable();
    }
    std::vector<std::thread::id> readers;

protected:
    qint64 readData(char* data, qint64 size) override {
        readers.push_back(std::this_thread::get_id());
        if (int(readers.size()) - 1 == m_failAt) {
            setErrorString(QStringLiteral("failed"));
            return -1;
        }
        // Short reads, as a pipe gives them.
        const qint64 n =
            std::min<qint64>(m_sequential ? size / 3 + 1 : size, m_bytes.size() - m_at);
        std::memcpy(data, m_bytes.constData() + m_at, std::size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
    bool m_sequential;
    int m_failAt;
};

// Standard input redirected from a file, as the command line takes it: a
// device whose handle threads read at their own offsets.
class HandleInput : public QIODevice, public FileAtOffsets {
public:
    explicit HandleInput(int handle) : m_handle(handle) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }
    bool fileAt(int& handle, qint64& offset) const override {
        handle = m_handle;
        offset = 0;
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    int m_handle;
};

// Starts threads until given ones are started (all where given is -1), then
// refuses, as a system short of threads does.
StartThread startingAtMost(int given) {
    return [given, started = std::make_shared<int>(0)](std::function<void()> f) {
        if (given >= 0 && *started >= given)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        ++*started;
        return std::thread(std::move(f));
    };
}

// The file holds bytes and is open to read them as the command line opens one.
bool written(QFile& file, const QByteArray& bytes) {
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

struct Chunk {
    qint64 offset;
    QByteArray bytes;
    bool last;
    bool operator==(const Chunk& o) const {
        return offset == o.offset && bytes == o.bytes && last == o.last;
    }
};

// Every chunk the reader gives, read through the device alone or at offsets.
std::vector<Chunk> chunksOf(QIODevice& source, qsizetype chunkBytes, int threads,
                            const StartThread& start = {}) {
    std::vector<Chunk> chunks;
    QString why;
    const bool ok = ReadDecodeInput(
        source, chunkBytes,
        [&](const DecodeChunk& chunk) {
            chunks.push_back({chunk.offset, chunk.bytes.toByteArray(), chunk.last});
            return true;
        },
        why, threads, start);
    if (!ok)
        chunks.clear();
    return chunks;
}

// Code with a character of each length, and bytes no UTF-8 has, cut at and
// next to every border of chunks of chunkBytes.
QByteArray codeCutAtBorders(qsizetype chunkBytes) {
    QByteArray bytes = ownCode();
    const QByteArray odd[] = {"\xF0\x9F\x98\x80", "\xE2\x80\x94", "\xD0\x96", "\x80",
                              "\xE2\x80",         "\xF0\x9F\x98", "\xFF",     "\xC0\xAF"};
    int k = 0;
    for (qsizetype border = chunkBytes; border + 8 < bytes.size(); border += chunkBytes, ++k) {
        const QByteArray& piece = odd[k % std::size(odd)];
        bytes.replace(border - 3 + k % 6, piece.size(), piece);
    }
    return bytes;
}

} // namespace

class TestDecodeInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyByteInOrder_data();
    void everyByteInOrder();
    void stopsWhereTheCallerStops_data();
    void stopsWhereTheCallerStops();
    void aFileReadAtOffsets_data();
    void aFileReadAtOffsets();
    void aFileCutShortWhileRead();
    void aFailedReadAtAnOffsetSaysWhy_data();
    void aFailedReadAtAnOffsetSaysWhy();
};

void TestDecodeInput::everyByteInOrder_data() {
    QTest::addColumn<bool>("sequential");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("threadsGiven"); // how many the system starts; -1: all
    QTest::newRow("a file, no thread") << false << 0 << -1;
    QTest::newRow("a file, three threads") << false << 3 << -1;
    QTest::newRow("a file, threads refused") << false << 3 << 0;
    QTest::newRow("a file, one of three threads") << false << 3 << 1;
    QTest::newRow("a pipe") << true << 3 << -1;
}

// Chunks of an odd size cut the code's two- and three-byte characters; each
// goes with the chunk after, and the stream reads the code as it is whole.
void TestDecodeInput::everyByteInOrder() {
    QFETCH(bool, sequential);
    QFETCH(int, threads);
    QFETCH(int, threadsGiven);
    const QByteArray code = ownCode();
    Source source(code, sequential);
    const StartThread start = startingAtMost(threadsGiven);
    QByteArray joined, text;
    CodeStream stream([&text](QByteArrayView t) {
        text.append(t.data(), t.size());
        return true;
    });
    int chunks = 0, readAhead = 0;
    bool sawLast = false;
    QString fault;
    const auto take = [&](const DecodeChunk& chunk) {
        ++chunks;
        if (chunk.offset != joined.size() || sawLast)
            fault = QStringLiteral("chunk %1 out of order").arg(chunks);
        joined += chunk.bytes.toByteArray();
        if (!chunk.last && joined.size() < code.size() &&
            (static_cast<unsigned char>(code[joined.size()]) & 0xC0) == 0x80)
            fault = QStringLiteral("chunk %1 cuts a character").arg(chunks);
        sawLast = chunk.last;
        readAhead += chunk.prescan != nullptr;
        return stream.feed(chunk.bytes, chunk.prescan);
    };
    QString why;
    QVERIFY(ReadDecodeInput(source, 65536 + 1, take, why, threads, start));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(sawLast);
    QCOMPARE(joined, code);
    QVERIFY(chunks > 10);
    QVERIFY(stream.finish());
    const std::optional<DecodeResult> whole = DecodeGradientCode(code);
    QVERIFY(whole);
    QCOMPARE(text, whole->text);
    QCOMPARE(stream.runs(), qsizetype(whole->runs.size()));
    QCOMPARE(stream.clusters(), whole->clusters);
    // Read ahead where a thread read it; a pipe only by the caller.
    const bool ahead = !sequential && threads > 0 && threadsGiven != 0;
    QCOMPARE(readAhead > 0, ahead);
    if (!ahead) {
        for (const std::thread::id reader : source.readers)
            QCOMPARE(reader, std::this_thread::get_id());
    }
}

void TestDecodeInput::stopsWhereTheCallerStops_data() {
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("failAt"); // the read that fails, or -1
    QTest::addColumn<int>("stopAt"); // the chunk the caller stops at, or -1
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("chunks");
    QTest::newRow("a failed read, alone") << 0 << 4 << -1 << false << 4;
    QTest::newRow("a failed read, threads") << 3 << 4 << -1 << false << 4;
    QTest::newRow("the caller stops, alone") << 0 << -1 << 2 << true << 3;
    QTest::newRow("the caller stops, threads") << 3 << -1 << 2 << true << 3;
}

// The chunks before a failed read, every one, and none after; none after
// the caller stopped, with the threads that read ahead ended.
void TestDecodeInput::stopsWhereTheCallerStops() {
    QFETCH(int, threads);
    QFETCH(int, failAt);
    QFETCH(int, stopAt);
    QFETCH(bool, read);
    QFETCH(int, chunks);
    Source source(ownCode(), false, failAt);
    int taken = 0;
    qint64 next = 0;
    QString why;
    const bool ok = ReadDecodeInput(
        source, 4096,
        [&](const DecodeChunk& chunk) {
            if (chunk.offset != next)
                return false;
            next += chunk.bytes.size();
            return taken++ != stopAt;
        },
        why, threads);
    QCOMPARE(ok, read);
    QCOMPARE(taken, chunks);
    if (!read)
        QCOMPARE(why, QStringLiteral("failed"));
}

void TestDecodeInput::aFileReadAtOffsets_data() {
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("threadsGiven");
    QTest::addColumn<qint64>("from"); // where the file's position is
    QTest::newRow("three threads") << 3 << -1 << qint64(0);
    QTest::newRow("three threads, from inside") << 3 << -1 << qint64(4099);
    QTest::newRow("threads refused") << 3 << 0 << qint64(0);
    QTest::newRow("one of three threads") << 3 << 1 << qint64(7);
    QTest::newRow("no thread") << 0 << -1 << qint64(1);
}

// A file whose threads read at their own offsets gives the very chunks that
// reading it in turns gives, cut characters and bad bytes at the borders too.
void TestDecodeInput::aFileReadAtOffsets() {
    QFETCH(int, threads);
    QFETCH(int, threadsGiven);
    QFETCH(qint64, from);
    constexpr qsizetype kChunk = 4097;
    const QByteArray bytes = codeCutAtBorders(kChunk);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("code.html")));
    QVERIFY(dir.isValid() && written(file, bytes));
    QVERIFY(file.seek(from));
    Source inTurns(bytes.mid(from), false);
    const std::vector<Chunk> expected = chunksOf(inTurns, kChunk, 0);
    QVERIFY(expected.size() > 10);
    const StartThread start = startingAtMost(threadsGiven);
    const std::vector<Chunk> chunks = chunksOf(file, kChunk, threads, start);
    QCOMPARE(chunks.size(), expected.size());
    for (std::size_t i = 0; i < chunks.size(); ++i)
        QVERIFY2(chunks[i] == expected[i], qPrintable(QStringLiteral("chunk %1").arg(i)));
}

// A file cut shorter while its chunks are read ends the reading.
void TestDecodeInput::aFileCutShortWhileRead() {
    const QByteArray bytes = codeCutAtBorders(4096);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("code.html")));
    QVERIFY(dir.isValid() && written(file, bytes));
    QFile cutter(file.fileName());
    QVERIFY(cutter.open(QIODevice::ReadWrite));
    qint64 next = 0;
    bool inOrder = true, sawLast = false;
    QString why;
    const bool ok = ReadDecodeInput(
        file, 4096,
        [&](const DecodeChunk& chunk) {
            inOrder = inOrder && chunk.offset == next;
            next += chunk.bytes.size();
            sawLast = chunk.last;
            if (chunk.offset == 0)
                cutter.resize(bytes.size() / 2 + 1);
            return true;
        },
        why, 3);
    QVERIFY(ok);
    QVERIFY(inOrder);
    QVERIFY(sawLast);
    QVERIFY(next <= bytes.size());
}

void TestDecodeInput::aFailedReadAtAnOffsetSaysWhy_data() {
    QTest::addColumn<int>("threads");
    QTest::newRow("no thread") << 0;
    QTest::newRow("three threads") << 3;
}

// A handle that opens but cannot be read, a folder's: read at offsets, the
// failure is told in the words Qt's own reading of it gives.
void TestDecodeInput::aFailedReadAtAnOffsetSaysWhy() {
    QFETCH(int, threads);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int handle = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(handle >= 0);
    QFile inTurns;
    QVERIFY(inTurns.open(handle, QIODevice::ReadOnly));
    QString expected;
    const auto take = [](const DecodeChunk&) { return true; };
    QVERIFY(!ReadDecodeInput(inTurns, 4096, take, expected, 0));
    QCOMPARE(expected, inTurns.errorString());
    QVERIFY(!expected.isEmpty());
    HandleInput atOffsets(handle);
    QString why;
    QVERIFY(!ReadDecodeInput(atOffsets, 4096, take, why, threads));
    QCOMPARE(why, expected);
    ::close(handle);
}

QTEST_GUILESS_MAIN(TestDecodeInput)
#include "tst_decodeinput.moc"
