// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/ReadSteps.h"

#include "unicode/WhiteSpace.h"

namespace huestrand {
namespace {

bool isLineBreak(QByteArrayView cluster) {
    return cluster == "\n" || cluster == "\r\n" || cluster == "\r" || cluster == "\f" ||
           cluster == "\v";
}

void terminalSteps(const DecodeResult& result,
                   const std::function<void(std::optional<ColorValue>)>& step,
                   TerminalSpaces spaces) {
    const bool skipped = spaces == TerminalSpaces::TakeNone;
    qsizetype pendingBreaks = 0; // uncoloured line breaks since the last colour
    bool colored = false;
    ForEachCluster(result, [&](QByteArrayView cluster, const DecodedRun* run, bool) {
        if (!run) {
            const bool takesStep = !skipped && colored && isLineBreak(cluster);
            pendingBreaks = takesStep ? pendingBreaks + 1 : 0;
            colored = takesStep;
            return;
        }
        if (skipped && IsWhiteSpaceCluster(cluster))
            return;
        for (; pendingBreaks > 0; --pendingBreaks)
            step(std::nullopt);
        step(run->color);
        colored = true;
    });
}

} // namespace

void ForEachStep(const DecodeResult& result,
                 const std::function<void(std::optional<ColorValue>)>& step,
                 TerminalSpaces spaces) {
    if (result.runs.empty())
        return;
    if (result.kind == DecodedKind::Ansi24 || result.kind == DecodedKind::Ansi256) {
        terminalSteps(result, step, spaces);
        return;
    }
    ForEachCluster(result, [&](QByteArrayView, const DecodedRun* run, bool) {
        if (run)
            step(run->color);
    });
}

} // namespace huestrand
