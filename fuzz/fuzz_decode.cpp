// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The reader of others' code on any bytes: an error with a message, or runs
// that lie in order inside a text that is valid UTF-8 when the code was, and
// stops for them.
#include "markup/DecodeCode.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray code(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::optional<DecodeResult> read = DecodeGradientCode(code, &error);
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
