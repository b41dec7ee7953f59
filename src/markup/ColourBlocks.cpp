// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/ColourBlocks.h"

namespace huestrand {

ColourBlocks MakeColourBlocks(const Gradient& gradient, qsizetype steps, qsizetype n) {
    ColourBlocks blocks;
    if (n <= 1 || steps < 1)
        return blocks;
    const qsizetype count = (steps + n - 1) / n;
    // The gradient laid over the blocks as if each were one character.
    const GradientSampler sampler(gradient, count);
    blocks.runs.reserve(std::size_t(count));
    blocks.exact.reserve(std::size_t(count));
    for (qsizetype k = 0; k < count; ++k) {
        ColorRun run;
        run.first = k * n;
        run.count = std::min(n, steps - run.first);
        run.color = sampler.colorAt(k);
        const Oklab exact = sampler.exactAt(k);
        run.maxError = DeltaEOK(exact, OklabOf(run.color));
        blocks.runs.push_back(run);
        blocks.exact.push_back(exact);
    }
    return blocks;
}

} // namespace huestrand
