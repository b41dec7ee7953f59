// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/Oklab.h"

namespace huestrand {

// Whether every channel of a gamma-encoded sRGB colour is within 0..1.
bool InSrgbGamut(Rgb srgb);

// Each channel clamped to 0..1.
Rgb ClipToSrgb(Rgb srgb);

// CSS Color 4's gamut mapping to sRGB: keeps lightness and hue and lowers
// OKLCH chroma by binary search until clipping the colour moves it by less
// than a just-noticeable difference (ΔE_OK 0.02). Returns gamma-encoded sRGB
// within 0..1.
Rgb GamutMapToSrgb(Oklch origin);

} // namespace huestrand
