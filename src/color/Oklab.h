// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

namespace huestrand {

// The ΔE_OK below which two colours look the same.
inline constexpr double kJustNoticeableDifference = 0.02;

// Colours as numbers for interpolation and for measuring colour error.
// sRGB channels are 0..1 (not clamped, so out-of-gamut results stay visible
// to gamut mapping); OKLab as Ottosson defines it, L in 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};
struct Oklab {
    double L = 0, a = 0, b = 0;
};
struct Oklch {
    double L = 0, C = 0, h = 0; // h in degrees, 0..360
};

// Gamma-encoded sRGB to linear light and back; odd-symmetric below zero.
double SrgbToLinear(double c);
double LinearToSrgb(double c);

Rgb RgbOf(ColorValue color);           // the low three bytes, 0..1 each
ColorValue NearestColorValue(Rgb rgb); // each channel clamped and rounded to 8 bits

Oklab LinearRgbToOklab(Rgb linear);
Rgb OklabToLinearRgb(Oklab lab);
Oklab SrgbToOklab(Rgb srgb);
Rgb OklabToSrgb(Oklab lab);
Oklab OklabOf(ColorValue color); // table-driven for the 8-bit channels

Oklch ToOklch(Oklab lab);
Oklab FromOklch(Oklch lch);

// ΔE_OK: the Euclidean distance in OKLab. 0.02 is about a just-noticeable
// difference.
double DeltaEOK(Oklab x, Oklab y);

} // namespace huestrand
