// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/DecodeInput.h"

#include "parallel/ForEachPart.h"

#include <QByteArray>
#include <QFileDevice>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace huestrand {
namespace {

// The length of data that leaves no UTF-8 sequence cut off at its end.
qsizetype completeUtf8(QByteArrayView data) {
    for (qsizetype k = 1; k <= 3 && k <= data.size(); ++k) {
        const uchar b = uchar(data[data.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return need > k ? data.size() - k : data.size();
    }
    return data.size();
}

struct Slot {
    enum class State { Free, Filling, Ready };
    State state = State::Free;
    QByteArray bytes;   // the chunk, then the bytes the next one takes
    qsizetype from = 0; // where the chunk starts in bytes
    qsizetype size = 0;
    qsizetype end = 0; // of the bytes read, which the next chunk takes from size on
    qint64 offset = 0;
    bool last = false;
    bool failed = false;
    int error = 0; // errno of a failed read at an offset
    bool prescanned = false;
    PlainPrescan prescan;
};

class ChunkReader {
public:
    // handle, where not -1, is a file that every thread reads at its own
    // offset from start, so the reading too runs side by side.
    ChunkReader(QIODevice& source, qsizetype chunkBytes, std::size_t slots, int handle,
                qint64 start)
        : m_source(source), m_chunkBytes(chunkBytes), m_slots(slots), m_handle(handle),
          m_start(start) {}

    void readAhead();
    bool takeInOrder(const std::function<bool(const DecodeChunk&)>& take, std::size_t readers,
                     QString& why);

private:
    // Under the lock: the next chunk may be read now.
    bool canRead() const {
        return (!m_reading || m_handle >= 0) && !m_ended && !m_stop &&
               m_claimed - m_taken < m_slots.size();
    }
    void read(std::unique_lock<std::mutex>& lock, Slot& slot);
    void readAt(Slot& slot, std::size_t index);

    QIODevice& m_source;
    const qsizetype m_chunkBytes;
    std::vector<Slot> m_slots;
    const int m_handle;
    const qint64 m_start;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_claimed = 0; // chunks whose reading began
    std::size_t m_taken = 0;   // chunks the caller is done with
    bool m_reading = false;    // one thread at a time reads the source
    bool m_ended = false;      // the last chunk or a failed read is in
    bool m_stop = false;
    std::size_t m_readers = 0; // threads started to read ahead
    // Of the one reading: the bytes of a sequence the chunk before cut off,
    // and where the next chunk lies in the input.
    char m_carry[4] = {};
    qsizetype m_carried = 0;
    qint64 m_offset = 0;
};

// Reads chunk index of a file into its slot: the chunk's own bytes and the
// few before them, from which the sequence the chunk before cut off is known.
void ChunkReader::readAt(Slot& slot, std::size_t index) {
    constexpr qsizetype kBehind = qsizetype(sizeof m_carry) - 1; // what completeUtf8 looks at
    const qint64 own = m_start + qint64(index) * m_chunkBytes;
    const qsizetype behind = index == 0 ? 0 : kBehind;
    const qsizetype want = behind + m_chunkBytes;
    qsizetype got = 0;
    slot.failed = false;
    while (got < want) {
        const ssize_t n = ::pread(m_handle, slot.bytes.data() + got, std::size_t(want - got),
                                  off_t(own - behind + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            slot.failed = n < 0;
            slot.error = slot.failed ? errno : 0;
            break;
        }
        got += qsizetype(n);
    }
    // A file cut shorter than the chunk before saw it ends here.
    const qsizetype before = std::min(got, behind);
    const qsizetype carried = before - completeUtf8(QByteArrayView(slot.bytes.constData(), before));
    const QByteArrayView data(slot.bytes.constData() + before - carried, got - before + carried);
    slot.last = got - before == 0;
    slot.offset = own - m_start - carried;
    slot.size = slot.last ? data.size() : completeUtf8(data);
    slot.from = before - carried;
    slot.end = slot.from + data.size();
}

// Reads the next chunk into its slot, with the lock held but while reading.
void ChunkReader::read(std::unique_lock<std::mutex>& lock, Slot& slot) {
    m_reading = true;
    const std::size_t index = m_claimed++;
    slot.end = 0;
    slot.state = Slot::State::Filling;
    lock.unlock();
    if (slot.bytes.isEmpty())
        slot.bytes.resize(m_chunkBytes + qsizetype(sizeof m_carry));
    if (m_handle >= 0) {
        readAt(slot, index);
        lock.lock();
        m_reading = false;
        // Chunks past the last may be read too, and are never taken.
        m_ended = m_ended || slot.failed || slot.last;
        m_changed.notify_all();
        return;
    }
    slot.from = 0;
    std::memcpy(slot.bytes.data(), m_carry, std::size_t(m_carried));
    const qint64 n = m_source.read(slot.bytes.data() + m_carried, m_chunkBytes);
    slot.failed = n < 0;
    slot.offset = m_offset;
    if (!slot.failed) {
        const QByteArrayView data(slot.bytes.constData(), m_carried + qsizetype(n));
        slot.last = n == 0;
        slot.size = slot.last ? data.size() : completeUtf8(data);
        m_carried = data.size() - slot.size;
        std::memcpy(m_carry, data.data() + slot.size, std::size_t(m_carried));
        m_offset += slot.size;
    }
    lock.lock();
    m_reading = false;
    m_ended = slot.failed || slot.last;
    m_changed.notify_all();
}

void ChunkReader::readAhead() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_ended || canRead(); });
        if (m_stop || m_ended)
            return;
        Slot& slot = m_slots[m_claimed % m_slots.size()];
        read(lock, slot);
        lock.unlock();
        slot.prescanned = !slot.failed;
        if (slot.prescanned)
            PrescanPlainPieces(QByteArrayView(slot.bytes.constData() + slot.from, slot.size),
                               slot.prescan);
        lock.lock();
        slot.state = Slot::State::Ready;
        m_changed.notify_all();
    }
}

bool ChunkReader::takeInOrder(const std::function<bool(const DecodeChunk&)>& take,
                              std::size_t readers, QString& why) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_readers = readers;
    // Read at offsets, the last chunk (past a short one, where the file ends)
    // is the sequence the chunk before cut off, as reading in turns gives it.
    char tail[sizeof m_carry] = {};
    qsizetype tailSize = 0;
    qint64 tailOffset = 0;
    for (;;) {
        Slot& slot = m_slots[m_taken % m_slots.size()];
        m_changed.wait(lock, [&] {
            return slot.state == Slot::State::Ready ||
                   (m_readers == 0 && m_claimed == m_taken && canRead());
        });
        if (slot.state != Slot::State::Ready) { // no one reads ahead: the caller reads
            read(lock, slot);
            slot.prescanned = false;
            slot.state = Slot::State::Ready;
        }
        lock.unlock();
        bool more = false;
        if (!slot.failed) {
            DecodeChunk chunk;
            chunk.bytes = QByteArrayView(slot.bytes.constData() + slot.from, slot.size);
            chunk.offset = slot.offset;
            chunk.last = slot.last;
            chunk.prescan = slot.prescanned ? &slot.prescan : nullptr;
            if (m_handle >= 0 && slot.last) {
                chunk.bytes = QByteArrayView(tail, tailSize);
                chunk.offset = tailOffset;
                chunk.prescan = nullptr;
            } else if (m_handle >= 0) {
                tailSize = std::min(slot.end - slot.from - slot.size, qsizetype(sizeof tail));
                std::memcpy(tail, slot.bytes.constData() + slot.from + slot.size,
                            std::size_t(tailSize));
                tailOffset = slot.offset + slot.size;
            }
            more = take(chunk) && !slot.last;
        }
        lock.lock();
        slot.state = Slot::State::Free;
        ++m_taken;
        if (!more) {
            m_stop = true;
            m_changed.notify_all();
            // A read at an offset bypasses the device, which so knows no
            // error: the system's words for it, as the device gives them.
            if (slot.failed)
                why = m_handle >= 0 ? qt_error_string(slot.error) : m_source.errorString();
            return !slot.failed;
        }
        m_changed.notify_all();
    }
}

} // namespace

bool ReadDecodeInput(QIODevice& source, qsizetype chunkBytes,
                     const std::function<bool(const DecodeChunk&)>& take, QString& why, int threads,
                     const StartThread& start) {
    // Five threads read a file about as fast as the caller's stream takes
    // their chunks; more gain nothing.
    if (threads < 0)
        threads = int(std::min<std::size_t>(MostThreads() - 1, 5));
    // A pipe or terminal may block a thread that reads ahead, past where the
    // caller stops; a file, standard input too, says how much is left.
    if (source.isSequential() && source.bytesAvailable() <= 0)
        threads = 0;
    // A file opened unbuffered has no bytes read ahead of its position, so
    // its handle reads on from there.
    int handle = -1;
    qint64 from = 0;
    if (const auto* file = qobject_cast<const QFileDevice*>(&source);
        file && !source.isSequential() && source.openMode().testFlag(QIODevice::Unbuffered) &&
        !source.openMode().testFlag(QIODevice::Text)) {
        handle = file->handle();
        from = source.pos();
    } else if (const auto* at = dynamic_cast<const FileAtOffsets*>(&source);
               at && !at->fileAt(handle, from)) {
        handle = -1;
    }
    // Two chunks for each thread, one read and one waiting, and the caller's.
    ChunkReader reader(source, chunkBytes, 2 * std::size_t(threads) + 1, handle, from);
    bool read = true;
    // All threads are started before the caller's part, so it knows whether
    // any will read ahead.
    std::size_t started = 0;
    const auto counted = [&](auto f) {
        std::thread thread =
            start ? start(std::function<void()>(std::move(f))) : std::thread(std::move(f));
        ++started;
        return thread;
    };
    const auto work = [&](std::size_t part) {
        if (part == 0)
            read = reader.takeInOrder(take, started, why);
        else
            reader.readAhead();
    };
    ForEachPart(std::size_t(threads) + 1, work, counted);
    return read;
}

} // namespace huestrand
