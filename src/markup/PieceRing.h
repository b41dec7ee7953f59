// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gradient/Gradient.h"
#include "markup/CodeKind.h"
#include "markup/MakeGradientCode.h"
#include "unicode/GraphemeClusters.h"

#include <QByteArrayView>

#include <memory>

namespace huestrand {

// The code of GradientCodeWriter, byte for byte, filled on several threads:
// each part of the text between two marks of its scan is written whole into
// one of a few buffers ahead of the reader, who takes them in order, so the
// memory stays bounded however long the text.
class PieceRing {
public:
    // Null where threads would not gain: a short text, too few marks, one
    // core, or no thread that could be started. The text and scan, and the
    // white space counted for skipping it, must outlive the ring.
    static std::unique_ptr<PieceRing> make(QByteArrayView utf8Text, const Gradient& gradient,
                                           CodeKind codeKind, TagKind tagKind, const TextScan& scan,
                                           int threads = 0, PieceText text = {});
    ~PieceRing();
    PieceRing(const PieceRing&) = delete;
    PieceRing& operator=(const PieceRing&) = delete;

    bool atEnd() const;
    // The next stretch of code, valid until the next call.
    QByteArrayView next();

    struct State;

private:
    explicit PieceRing(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace huestrand
