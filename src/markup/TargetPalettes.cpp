// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/TargetPalettes.h"

#include "color/Oklab.h"

#include <iterator>

namespace huestrand {

// Keeps the two pointers and copies neither array, so both must outlive the palette and hold at
// least size entries.
TargetPalette::TargetPalette(const ColorValue* colors_, const std::string_view* codes_, int size_)
    : colors(colors_), codes(codes_), size(size_) {
    // Filled in the order of colors, so labs[i] belongs to colors[i]; nearest relies on that to
    // return an index good for colors and codes too.
    for (int i = 0; i < size; ++i)
        labs.push_back(OklabOf(colors[i]));
}

int TargetPalette::nearest(ColorValue color) const {
    const Oklab lab = OklabOf(color);
    int best = 0;
    // The search starts from entry 0, so a palette needs at least one colour.
    double bestDistance = DeltaEOK(lab, labs[0]);
    for (int i = 1; i < size; ++i) {
        const double d = DeltaEOK(lab, labs[i]);
        // Strictly less, so a later colour at the same distance does not replace an earlier one.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int TargetPalette::indexOf(ColorValue color) const {
    for (int i = 0; i < size; ++i) {
        // An exact match, unlike nearest: a colour one shade off gives -1.
        if (colors[i] == color)
            return i;
    }
    return -1;
}

int TargetPalette::indexOfCode(std::string_view code) const {
    for (int i = 0; i < size; ++i) {
        // Compared as text, not as numbers: "3" does not find "03".
        if (codes[i] == code)
            return i;
    }
    return -1;
}

namespace {

// Paired with the codes below by position: the second colour goes with "31".
constexpr ColorValue kDiscordColors[] = {
    RgbColor(0x4f, 0x54, 0x5c), RgbColor(0xdc, 0x32, 0x2f), RgbColor(0x85, 0x99, 0x00),
    RgbColor(0xb5, 0x89, 0x00), RgbColor(0x26, 0x8b, 0xd2), RgbColor(0xd3, 0x36, 0x82),
    RgbColor(0x2a, 0xa1, 0x98), RgbColor(0xff, 0xff, 0xff),
};
constexpr std::string_view kDiscordCodes[] = {"30", "31", "32", "33", "34", "35", "36", "37"};

constexpr ColorValue kIrcColors[] = {
    RgbColor(255, 255, 255), RgbColor(0, 0, 0),     RgbColor(0, 0, 127),
    RgbColor(0, 147, 0),     RgbColor(255, 0, 0),   RgbColor(127, 0, 0),
    RgbColor(156, 0, 156),   RgbColor(252, 127, 0), RgbColor(255, 255, 0),
    RgbColor(0, 252, 0),     RgbColor(0, 147, 147), RgbColor(0, 255, 255),
    RgbColor(0, 0, 252),     RgbColor(255, 0, 255), RgbColor(127, 127, 127),
    RgbColor(210, 210, 210),
};
// Two digits throughout, in the order of the colours above: pure red is at index 4 and so has
// "04".
constexpr std::string_view kIrcCodes[] = {"00", "01", "02", "03", "04", "05", "06", "07",
                                          "08", "09", "10", "11", "12", "13", "14", "15"};

// The constructor takes one size for both arrays, so a colour added without its code must stop the
// build.
static_assert(std::size(kDiscordColors) == std::size(kDiscordCodes));
static_assert(std::size(kIrcColors) == std::size(kIrcCodes));

} // namespace

const TargetPalette& DiscordPalette() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const TargetPalette palette{kDiscordColors, kDiscordCodes,
                                       int(std::size(kDiscordColors))};
    return palette;
}

const TargetPalette& IrcPalette() {
    static const TargetPalette palette{kIrcColors, kIrcCodes, int(std::size(kIrcColors))};
    return palette;
}

} // namespace huestrand
