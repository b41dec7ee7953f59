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
// not tell the two apart, so the caller says which to read. Line breaks
// before the first colour took steps too; so did those after the last,
// but the last of them may be the command line's line end, which comes
// after the final reset in the same bytes: the caller says which again.
enum class TerminalSpaces { TakeSteps, TakeNone };
enum class TerminalEnd { LineEnd, Step };
void ForEachStep(const DecodeResult& result,
                 const std::function<void(std::optional<ColorValue>)>& step, TerminalSpaces spaces,
                 TerminalEnd end = TerminalEnd::LineEnd);

// Whether terminal code can have been written with white space taking no
// step: then no white space opens a colour of its own.
bool MaySkipSpaces(const DecodeResult& result);

// Whether terminal code can have been written with white space taking
// steps: then every cluster but a line break has a colour.
bool MayTakeSteps(const DecodeResult& result);

// Whether HTML or BB-code was written with white space taking no step: some
// white space other than a line break stands outside every colour tag, and
// nothing else does.
bool LeavesSpacesUncoloured(const DecodeResult& result);

// Whether the text ends in line breaks after its last colour, so that
// TerminalEnd changes the steps.
bool EndsInUncolouredLineBreak(const DecodeResult& result);

} // namespace huestrand
