// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <thread>

namespace huestrand {

// Parts of a code written whole on a few threads into a bounded ring of
// buffers ahead of one reader, who takes them in order, so that the memory
// stays bounded however long the code.
class PartRing {
public:
    // Writes the part's code whole into bytes, grown as it needs, and returns
    // its length; -1 where the part is too long for a buffer, so that the
    // reader writes it in chunks of its own.
    using Writer = std::function<qsizetype(qsizetype part, QByteArray& bytes)>;
    // Starts a thread; the seam a test refuses threads through.
    using Start = std::function<std::thread(std::function<void()>)>;
    // A part whose code may be longer is best left to the reader, to write
    // a chunk at a time, so that no buffer grows past this.
    static constexpr qsizetype kMostPartBytes = qsizetype(4) << 20;

    // makeWriter gives each thread its writer, called on this thread. Null
    // where no thread could be started.
    static std::unique_ptr<PartRing> make(qsizetype parts, int threads,
                                          const std::function<Writer()>& makeWriter,
                                          const Start& start = {});
    ~PartRing();
    PartRing(const PartRing&) = delete;
    PartRing& operator=(const PartRing&) = delete;

    struct Part {
        qsizetype index = -1;
        QByteArrayView bytes;  // valid until the next take()
        bool byReader = false; // the reader is to write it: too long, or no thread took it yet
    };
    bool atEnd() const;
    // The next part, once written; the buffer of the one before goes back to
    // the writers.
    Part take();

    struct State;

private:
    explicit PartRing(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace huestrand
