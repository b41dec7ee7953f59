// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/DecodeCode.h"
#include "unicode/GraphemeClusters.h"

#include <functional>
#include <optional>

namespace huestrand {

// Calls f(cluster, run, first) for each cluster: the run its first byte lies
// in (nullptr for none), and whether it is the run's first cluster.
template <typename F> void ForEachCluster(const DecodeResult& result, F&& f) {
    const std::vector<DecodedRun>& runs = result.runs;
    GraphemeCursor cursor(result.text);
    std::size_t run = 0;
    qsizetype pos = 0;
    while (const qsizetype length = cursor.next()) {
        while (run < runs.size() && runs[run].textBegin + runs[run].textLength <= pos)
            ++run;
        const bool inRun = run < runs.size() && runs[run].textBegin < pos + length;
        f(QByteArrayView(result.text.constData() + pos, length), inRun ? &runs[run] : nullptr,
          inRun && runs[run].textBegin >= pos);
        pos += length;
    }
}

// Calls step(colour) for each step of the gradient the code was written
// with, in order: the colour of a cluster that shows one, or nothing for a
// step the code shows no colour for. HTML and BB-code tag every cluster that
// takes a step. Terminal code resets the colour around a line break, which
// took a step unless white space took none (--skip-spaces); such white space
// is written in the colour before it with no code of its own. The bytes do
// not tell the two apart, so the caller says which to read.
enum class TerminalSpaces { TakeSteps, TakeNone };
void ForEachStep(const DecodeResult& result,
                 const std::function<void(std::optional<ColorValue>)>& step, TerminalSpaces spaces);

} // namespace huestrand
