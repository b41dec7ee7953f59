// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The reader of others' code on any bytes: an error with a message, or runs
// that lie in order inside a text that is valid UTF-8 when the code was, and
// stops for them. Valid UTF-8 read as a stream, in chunks of sizes the bytes
// choose, reads as the whole code does, and so it does with each chunk's
// plain pieces read ahead.
#include "markup/CodeStream.h"
#include "markup/DecodeCode.h"
#include "markup/PlainPrescan.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace huestrand;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "decode: %s\n", what);
    std::abort();
}

// Chunks from a few bytes to past the reach of the stream's word-wide scan,
// or, read ahead, past what it joins with the chunk before.
void readAsStream(const QByteArray& code, const std::optional<DecodeResult>& whole,
                  const QString& wholeError, bool readAhead) {
    QByteArray text;
    CodeStream stream([&text](QByteArrayView t) {
        text.append(t.data(), t.size());
        return true;
    });
    std::uint32_t seed = std::uint32_t(code.size());
    for (const char c : code.first(std::min<qsizetype>(code.size(), 8)))
        seed = seed * 31 + static_cast<unsigned char>(c);
    bool ok = true;
    PlainPrescan prescan;
    for (qsizetype at = 0; ok && at < code.size();) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype n =
            std::min<qsizetype>(code.size() - at, 1 + (seed >> 16) % (readAhead ? 3000 : 300));
        const QByteArrayView chunk = QByteArrayView(code).sliced(at, n);
        if (readAhead)
            PrescanPlainPieces(chunk, prescan);
        ok = stream.feed(chunk, readAhead ? &prescan : nullptr);
        at += n;
    }
    ok = ok && stream.finish();
    if (ok != bool(whole))
        fail("the stream and the whole code disagree on whether it reads");
    if (!ok) {
        if (stream.error() != wholeError)
            fail("the stream's fault is not the whole code's");
        return;
    }
    if (text != whole->text)
        fail("the stream's text is not the whole code's");
    if (stream.kind() != whole->kind || stream.tag() != whole->tag ||
        stream.runs() != qsizetype(whole->runs.size()) || stream.clusters() != whole->clusters)
        fail("the stream's figures are not the whole code's");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray code(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::optional<DecodeResult> read = DecodeGradientCode(code, &error);
    if (FindInvalidUtf8(code) < 0) {
        readAsStream(code, read, error, false);
        readAsStream(code, read, error, true);
    }
    if (!read) {
        if (error.isEmpty())
            fail("refused without a message");
        return 0;
    }
    if (FindInvalidUtf8(code) < 0 && FindInvalidUtf8(read->text) >= 0)
        fail("valid code read as invalid UTF-8");
    qsizetype end = 0;
    for (const DecodedRun& run : read->runs) {
        if (run.textBegin < end || run.textLength <= 0)
            fail("runs overlap, go back or are empty");
        end = run.textBegin + run.textLength;
    }
    if (end > read->text.size())
        fail("a run ends past the text");
    if (read->clusters > CountGraphemeClusters(read->text))
        fail("more coloured clusters than the text has");
    if (qsizetype(DecodedClusterColors(*read).size()) != read->clusters)
        fail("a colour for each coloured cluster");
    const Gradient stops = StopsForDecoded(*read);
    if (stops.stops.size() < 2)
        fail("stops for a decoded text are fewer than two");
    return 0;
}
