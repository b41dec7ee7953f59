// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/PartRing.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <vector>

namespace huestrand {

struct PartRing::State {
    qsizetype parts = 0;

    struct Slot {
        QByteArray bytes;
        qsizetype length = 0;
        std::atomic<qsizetype> part{-1}; // the part whose code it holds
    };
    std::vector<Slot> slots;

    // Each side mostly waits only a part's time for the other, so it first
    // yields and then sleeps, to be woken by the other side's next step.
    std::atomic<qsizetype> claimed{0};  // parts taken by a thread or the reader
    std::atomic<qsizetype> released{0}; // parts whose slot is free again
    std::atomic<bool> stop{false};
    std::mutex sleep;
    std::condition_variable wake;
    std::atomic<int> sleepers{0};
    std::vector<std::thread> threads;

    // The reader's side.
    qsizetype taken = 0;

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

    void work(const Writer& write) {
        const qsizetype slotCount = qsizetype(slots.size());
        for (qsizetype k; (k = claimed.fetch_add(1)) < parts;) {
            waitUntil([&] { return stop || k < released + slotCount; });
            if (stop)
                return;
            Slot& slot = slots[std::size_t(k % slotCount)];
            slot.length = write(k, slot.bytes);
            slot.part = k;
            stepped();
        }
    }
};

std::unique_ptr<PartRing> PartRing::make(qsizetype parts, int threads,
                                         const std::function<Writer()>& makeWriter,
                                         const Start& start) {
    if (threads < 1 || parts < 1)
        return nullptr;
    auto d = std::make_unique<State>();
    d->parts = parts;
    // Enough buffers that every thread has one to fill while the reader
    // empties the others.
    d->slots = std::vector<State::Slot>(2 * std::size_t(threads));
    State* const state = d.get();
    try {
        for (int t = 0; t < threads; ++t) {
            std::function<void()> run = [state, write = makeWriter()] { state->work(write); };
            d->threads.push_back(start ? start(std::move(run)) : std::thread(std::move(run)));
        }
    } catch (const std::system_error&) {
    }
    if (d->threads.empty())
        return nullptr;
    return std::unique_ptr<PartRing>(new PartRing(std::move(d)));
}

PartRing::PartRing(std::unique_ptr<State> state) : d(std::move(state)) {}

PartRing::~PartRing() {
    d->stop = true;
    d->stepped();
    for (std::thread& t : d->threads)
        t.join();
}

bool PartRing::atEnd() const {
    return d->taken == d->parts;
}

PartRing::Part PartRing::take() {
    if (d->taken > 0) {
        d->released = d->taken;
        d->stepped();
    }
    if (atEnd())
        return Part();
    const qsizetype k = d->taken++;
    State::Slot& slot = d->slots[std::size_t(k % qsizetype(d->slots.size()))];
    // A part no thread has taken yet the reader writes itself rather than
    // wait: so at the start, and on a machine too busy to run the threads.
    qsizetype unclaimed = k;
    if (slot.part != k && d->claimed.compare_exchange_strong(unclaimed, k + 1))
        return Part{k, QByteArrayView(), true};
    d->waitUntil([&] { return slot.part == k; });
    if (slot.length < 0)
        return Part{k, QByteArrayView(), true};
    return Part{k, QByteArrayView(slot.bytes.constData(), slot.length), false};
}

} // namespace huestrand
