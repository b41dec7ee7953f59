// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/DecodeCode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace huestrand {

struct PlainPrescan;

// Reads code given in chunks, as DecodeGradientCode reads it whole, writing
// the plain text as it becomes known. Our own code is read piece by piece in
// bounded memory: the colours are kept as runs of one colour, and text is
// held back only while a character reference waits for the rest of the code
// to say whether it was escaped. Other code is gathered from where it stops
// being ours and read whole at the end.
class CodeStream {
public:
    // Takes each stretch of plain text; false stops the reading.
    using Write = std::function<bool(QByteArrayView)>;

    explicit CodeStream(Write write);
    ~CodeStream();
    CodeStream(const CodeStream&) = delete;
    CodeStream& operator=(const CodeStream&) = delete;

    // False once the code is found not to be gradient code (error() says
    // why) or the text could not be written (error() is empty). With the
    // chunk's plain pieces read ahead, the reading takes what it can of them.
    bool feed(QByteArrayView chunk, const PlainPrescan* prescan = nullptr);
    // The stretch [first, second) of the chunk last fed that the reading
    // found to be valid UTF-8, beginning and ending between characters, so
    // that a caller who checks its input need check only the rest. A chunk
    // need not be valid UTF-8, but then the rest of the reading is void.
    std::pair<qsizetype, qsizetype> checkedUtf8() const;
    bool finish();
    QString error() const;

    // Once finish() succeeded: what DecodeResult would hold, and the stops
    // StopsForDecoded would give.
    DecodedKind kind() const;
    std::optional<TagKind> tag() const;
    qsizetype runs() const;
    qsizetype clusters() const;
    CodeStyles styles() const;
    bool compact() const;
    Gradient stops() const;
    DecodedStops readStops() const;
    // The largest ΔE_OK between a colour read and the one the stops give it
    // (0 when they give every colour again).
    double stopsError(const DecodedStops& stops) const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace huestrand
