// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/PlainPrescan.h"

#include <QByteArrayView>
#include <QIODevice>

#include <functional>
#include <thread>

namespace huestrand {

// One chunk of the input as a CodeStream takes it: whole in UTF-8 at its end
// but for the last (a sequence cut off there goes with the next chunk).
struct DecodeChunk {
    QByteArrayView bytes;
    qint64 offset = 0;                     // of bytes in the input
    bool last = false;                     // the input ended after it
    const PlainPrescan* prescan = nullptr; // its plain pieces read ahead, or none
};

// A source that is a regular file, which threads may read at their own
// offsets: its handle and where its next byte lies, or false.
class FileAtOffsets {
public:
    virtual ~FileAtOffsets() = default;
    virtual bool fileAt(int& handle, qint64& offset) const = 0;
};

// Reads the source in chunks of about chunkBytes and calls take with each in
// order on the calling thread, until it returns false. A file (a source that
// is not sequential, or that says how much is left to read) is read ahead on
// up to `threads` other threads, in a bounded number of chunks, each chunk's
// plain pieces read there too; where no thread starts, the calling thread
// reads alone. False when the source could not be read, and why says why in
// the words the source's errorString() would. start is the seam that starts a
// thread.
using StartThread = std::function<std::thread(std::function<void()>)>;
bool ReadDecodeInput(QIODevice& source, qsizetype chunkBytes,
                     const std::function<bool(const DecodeChunk&)>& take, QString& why,
                     int threads = -1, const StartThread& start = {});

} // namespace huestrand
