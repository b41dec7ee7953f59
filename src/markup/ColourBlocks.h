// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/Oklab.h"
#include "fitting/RunFitting.h"
#include "gradient/Gradient.h"

#include <vector>

namespace huestrand {

// One colour for every n characters, as game chats colour a name: the
// gradient steps once a block of n clusters (the last block may be
// shorter), so its first block has the first colour and its last the last.
struct ColourBlocks {
    std::vector<ColorRun> runs; // a run a block, in the block's 8-bit colour
    std::vector<Oklab> exact;   // each block's exact colour, to fit runs of blocks to
};

// Blocks over steps clusters, n to a block; n of 1 or less is no blocks.
ColourBlocks MakeColourBlocks(const Gradient& gradient, qsizetype steps, qsizetype n);

} // namespace huestrand
