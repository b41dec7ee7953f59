// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Xterm256.h"

#include "color/Oklab.h"

#include <array>
#include <cstdint>
#include <limits>

namespace huestrand {
namespace {

// Maps palette indices to colours and back: Xterm256Color works a colour out from its index, and
// NearestAnsi256 searches this table, which holds entries 16 to 255 already converted to OKLab at
// places 0 to 239.
struct CubePalette {
    std::array<Oklab, 240> lab;
    CubePalette() {
        for (int i = 0; i < 240; ++i)
            lab[std::size_t(i)] = OklabOf(Xterm256Color(i + 16));
    }
};

const CubePalette& cubePalette() {
    // Filled on the first call and kept, so later searches skip the 240 conversions.
    static const CubePalette palette;
    return palette;
}

} // namespace

ColorValue Xterm256Color(int n) {
    static constexpr std::uint32_t kSystem[16] = {
        0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
        0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
    static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    // Wraps rather than rejects: 256 becomes 0 and -1 becomes 255.
    n &= 0xFF;
    if (n < 16) {
        const std::uint32_t rgb = kSystem[n];
        return RgbColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    }
    if (n < 232) {
        const int i = n - 16;
        // Red changes slowest: n = 110 gives i = 94, levels 2, 3 and 4, so 135, 175, 215.
        return RgbColor(kLevels[i / 36], kLevels[(i / 6) % 6], kLevels[i % 6]);
    }
    const int grey = 8 + 10 * (n - 232);
    return RgbColor(grey, grey, grey);
}

int NearestAnsi256(ColorValue color) {
    const Oklab target = OklabOf(color);
    const CubePalette& palette = cubePalette();
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 240; ++i) {
        const double d = DeltaEOK(target, palette.lab[std::size_t(i)]);
        // Strict, so the lowest index wins a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best + 16;
}

} // namespace huestrand
