// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/PieceRing.h"

#include "markup/PieceFormat.h"
#include "parallel/ForEachPart.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace huestrand {
namespace {

// Room a writer may scribble on past its last piece.
constexpr qsizetype kSlack = 16;
// A part whose code is longer is written by the reader a chunk at a time, so
// that no buffer grows past this.
constexpr qsizetype kMostPartBytes = qsizetype(4) << 20;
constexpr qsizetype kChunkBytes = 256 * 1024;

} // namespace

struct PieceRing::State {
    QByteArrayView text;
    Gradient gradient;
    CodeKind kind;
    TagKind tag;
    const TextScan* scan;
    PieceText pieceText;
    WhiteSpaceTally ownWhite; // where the caller counted none
    struct Start {
        qsizetype offset;
        qsizetype piecesBefore;
    };
    std::vector<Start> starts; // of each part, and the end
    qsizetype overhead = 0;
    qsizetype perByte = 1; // bytes of code a byte of text takes at most

    struct Slot {
        QByteArray bytes;
        qsizetype length = 0;
        std::atomic<qsizetype> part{-1}; // the part whose code it holds
        bool byReader = false;           // too long: the reader writes it
    };
    std::vector<Slot> slots;

    // Each side mostly waits only a part's time for the other, so it first
    // yields and then sleeps, to be woken by the other side's next step.
    std::atomic<qsizetype> claimed{0};  // parts taken by a thread
    std::atomic<qsizetype> released{0}; // parts whose slot is free again
    std::atomic<bool> stop{false};
    std::mutex sleep;
    std::condition_variable wake;
    std::atomic<int> sleepers{0};

    template <typename Done> void waitUntil(Done done) {
        for (int spin = 0; spin < 64; ++spin) {
            if (done())
                return;
            std::this_thread::yield();
        }
        std::unique_lock<std::mutex> lock(sleep);
        ++sleepers;
        while (!done())
            wake.wait(lock);
        --sleepers;
    }
    void stepped() {
        if (sleepers.load() > 0) {
            const std::lock_guard<std::mutex> lock(sleep);
            wake.notify_all();
        }
    }
    std::vector<std::thread> threads;

    // The reader's side.
    qsizetype handed = 0;   // parts handed out whole
    qsizetype holding = -1; // the part whose bytes the reader last handed out
    std::unique_ptr<GradientCodeWriter> readerWriter;
    bool readerWriting = false;
    QByteArray chunk;

    qsizetype parts() const { return qsizetype(starts.size()) - 1; }
    // Exact but where escaping makes it a bound.
    qsizetype partBytes(qsizetype k) const {
        return (starts[k + 1].piecesBefore - starts[k].piecesBefore) * overhead +
               (starts[k + 1].offset - starts[k].offset) * perByte;
    }
    void restart(GradientCodeWriter& writer, qsizetype k) const {
        writer.restart(starts[k].offset, starts[k].piecesBefore, starts[k + 1].offset,
                       starts[k + 1].piecesBefore);
    }

    void work() {
        GradientCodeWriter writer(text, gradient, kind, tag, scan, pieceText);
        const qsizetype slotCount = qsizetype(slots.size());
        for (qsizetype k; (k = claimed.fetch_add(1)) < parts();) {
            waitUntil([&] { return stop || k < released + slotCount; });
            if (stop)
                return;
            Slot& slot = slots[std::size_t(k % slotCount)];
            const qsizetype size = partBytes(k);
            slot.byReader = size > kMostPartBytes;
            if (!slot.byReader) {
                if (slot.bytes.size() < size + kSlack)
                    slot.bytes.resize(size + kSlack);
                restart(writer, k);
                char* const begin = slot.bytes.data();
                slot.length = writer.write(begin, begin + size + kSlack) - begin;
                Q_ASSERT((perByte > 1 ? slot.length <= size : slot.length == size) &&
                         writer.atEnd());
            }
            slot.part = k;
            stepped();
        }
    }
};

std::unique_ptr<PieceRing> PieceRing::make(QByteArrayView utf8Text, const Gradient& gradient,
                                           CodeKind codeKind, TagKind tagKind, const TextScan& scan,
                                           int threads, PieceText text) {
    if (threads <= 0)
        threads = int(std::min<std::size_t>(MostThreads(), 4));
    if (threads < 2 || scan.marks.empty() || scan.clusters <= 1 ||
        PieceFormatIndex(codeKind, tagKind) < 0)
        return nullptr;
    auto d = std::make_unique<State>();
    if (text.skipSpaces && !text.white) {
        d->ownWhite = CountWhiteSpaceClusters(utf8Text, scan);
        text.white = &d->ownWhite;
    }
    // Pieces are the clusters, but for the white space skipped.
    const auto piecesBefore = [&](std::size_t mark) {
        return scan.marks[mark].clustersBefore -
               (text.skipSpaces ? text.white->beforeMark[mark] : 0);
    };
    const qsizetype pieces = scan.clusters - (text.skipSpaces ? text.white->total : 0);
    if (pieces <= 1)
        return nullptr;
    d->text = utf8Text;
    d->gradient = gradient;
    d->kind = codeKind;
    d->tag = tagKind;
    d->scan = &scan;
    d->pieceText = text;
    d->overhead = kPieceFormats[PieceFormatIndex(codeKind, tagKind)].overhead();
    d->perByte = text.escape ? 6 : 1;
    d->starts.push_back({0, 0});
    for (std::size_t mark = 0; mark < scan.marks.size(); ++mark)
        d->starts.push_back({scan.marks[mark].offset, piecesBefore(mark)});
    d->starts.push_back({utf8Text.size(), pieces});
    // Enough buffers that every thread has one to fill while the reader
    // empties the others.
    d->slots = std::vector<State::Slot>(2 * std::size_t(threads));
    State* const state = d.get();
    try {
        for (int t = 0; t < threads; ++t)
            d->threads.emplace_back([state] { state->work(); });
    } catch (const std::system_error&) {
    }
    if (d->threads.empty())
        return nullptr;
    return std::unique_ptr<PieceRing>(new PieceRing(std::move(d)));
}

PieceRing::PieceRing(std::unique_ptr<State> state) : d(std::move(state)) {}

PieceRing::~PieceRing() {
    d->stop = true;
    d->stepped();
    for (std::thread& t : d->threads)
        t.join();
}

bool PieceRing::atEnd() const {
    return d->handed == d->parts();
}

QByteArrayView PieceRing::next() {
    if (d->holding >= 0) {
        d->released = d->holding + 1;
        d->holding = -1;
        d->stepped();
    }
    if (atEnd())
        return QByteArrayView();
    const qsizetype k = d->handed;
    State::Slot& slot = d->slots[std::size_t(k % qsizetype(d->slots.size()))];
    d->waitUntil([&] { return slot.part == k; });
    if (!slot.byReader) {
        ++d->handed;
        d->holding = k;
        return QByteArrayView(slot.bytes.constData(), slot.length);
    }
    if (!d->readerWriter)
        d->readerWriter = std::make_unique<GradientCodeWriter>(d->text, d->gradient, d->kind,
                                                               d->tag, d->scan, d->pieceText);
    GradientCodeWriter& w = *d->readerWriter;
    if (!d->readerWriting) {
        d->restart(w, k);
        d->readerWriting = true;
    }
    d->chunk.resize(std::max(kChunkBytes, w.nextPieceSize()));
    char* const begin = d->chunk.data();
    const qsizetype length = w.write(begin, begin + d->chunk.size()) - begin;
    if (w.atEnd()) {
        d->readerWriting = false;
        ++d->handed;
        d->holding = k;
    }
    return QByteArrayView(d->chunk.constData(), length);
}

} // namespace huestrand
