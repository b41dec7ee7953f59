// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/DecodeTargets.h"

#include "unicode/GraphemeClusters.h"
#include "unicode/WhiteSpace.h"

namespace huestrand {

void AddRunText(DecodeResult& result, QByteArrayView text, ColorValue color) {
    if (!result.firstColor)
        result.firstColor = color;
    result.runs.push_back(DecodedRun{result.text.size(), text.size(), color});
    result.text.append(text.data(), text.size());
}

void AddToLastRun(DecodeResult& result, QByteArrayView text) {
    if (result.runs.empty())
        return AddPlainText(result, text);
    result.runs.back().textLength += text.size();
    result.text.append(text.data(), text.size());
}

void AddPlainText(DecodeResult& result, QByteArrayView text) {
    result.text.append(text.data(), text.size());
}

bool IsAllWhiteSpace(QByteArrayView text) {
    GraphemeCursor cursor(text);
    for (;;) {
        const qsizetype at = cursor.position();
        const qsizetype n = cursor.next();
        if (n == 0)
            return true;
        if (!IsWhiteSpaceCluster(text.sliced(at, n)))
            return false;
    }
}

std::optional<DecodeResult> DecodeTargetCode(QByteArrayView code) {
    using Reader = std::optional<DecodeResult> (*)(QByteArrayView);
    static constexpr Reader kReaders[] = {DecodeDiscord,     DecodeIrc,   DecodeMcJson,
                                          DecodeMiniMessage, DecodeLatex, DecodePango};
    for (const Reader read : kReaders) {
        if (std::optional<DecodeResult> result = read(code); result && !result->runs.empty())
            return result;
    }
    return std::nullopt;
}

} // namespace huestrand
