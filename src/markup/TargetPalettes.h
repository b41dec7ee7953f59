// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/Oklab.h"

#include <string_view>
#include <vector>

namespace huestrand {

// The few colours a target shows, each with the code that selects it.
struct TargetPalette {
    TargetPalette(const ColorValue* colors, const std::string_view* codes, int size);

    const ColorValue* colors;
    const std::string_view* codes;
    int size;
    std::vector<Oklab> labs; // the colours in OKLab, worked out once

    // The colour nearest by OKLab distance (the first of equals).
    int nearest(ColorValue color) const;
    // The index of a colour of the palette, or -1.
    int indexOf(ColorValue color) const;
    // The index whose code is this, or -1.
    int indexOfCode(std::string_view code) const;
};

// The chat's ansi blocks: SGR 30 to 37.
const TargetPalette& DiscordPalette();
// IRC's sixteen base colours, codes "00" to "15".
const TargetPalette& IrcPalette();

} // namespace huestrand
