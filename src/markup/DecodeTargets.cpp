// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/DecodeTargets.h"

#include "unicode/GraphemeClusters.h"
#include "unicode/WhiteSpace.h"

#include <algorithm>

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

void DropEmptyRuns(DecodeResult& result) {
    result.runs.erase(std::remove_if(result.runs.begin(), result.runs.end(),
                                     [](const DecodedRun& run) { return run.textLength == 0; }),
                      result.runs.end());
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
        std::optional<DecodeResult> result = read(code);
        if (result)
            DropEmptyRuns(*result);
        if (result && !result->runs.empty())
            return result;
    }
    return std::nullopt;
}

} // namespace huestrand
