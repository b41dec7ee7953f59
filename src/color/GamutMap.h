// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/Oklab.h"

#include <cstdint>

namespace huestrand {

// Whether every channel of a gamma-encoded sRGB colour is within 0..1.
bool InSrgbGamut(Rgb srgb);

// Each channel clamped to 0..1.
Rgb ClipToSrgb(Rgb srgb);

// The way a gamut mapping went: where it returned and the outcome of each
// step of its chroma search. Colours mapped the same way are mapped by one
// rule (one fraction of their chroma, clipped or not), so along a gradient
// the result is smooth wherever the way stays the same, and may jump where
// it changes.
struct GamutMapWay {
    std::uint64_t steps = 0; // two bits a step, after a leading 1
    std::uint8_t exit = 0;

    friend bool operator==(GamutMapWay a, GamutMapWay b) {
        return a.steps == b.steps && a.exit == b.exit;
    }
    friend bool operator!=(GamutMapWay a, GamutMapWay b) { return !(a == b); }
};

// CSS Color 4's gamut mapping to sRGB: keeps lightness and hue and lowers
// OKLCH chroma by binary search until clipping the colour moves it by less
// than a just-noticeable difference (ΔE_OK 0.02). Returns gamma-encoded sRGB
// within 0..1; way, when given, receives the way it went.
Rgb GamutMapToSrgb(Oklch origin, GamutMapWay* way = nullptr);

} // namespace huestrand
