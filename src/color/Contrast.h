// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/Oklab.h"

namespace huestrand {

// The contrast WCAG 2.x asks for body text.
inline constexpr double kReadableContrast = 4.5;

// WCAG 2.x relative luminance: 0 (black) to 1 (white).
double RelativeLuminance(ColorValue color);
double LinearLuminance(Rgb linear);

// WCAG 2.x contrast ratio of two colours, 1 to 21; the order does not count.
double ContrastRatio(ColorValue a, ColorValue b);
double ContrastRatioOfLuminances(double a, double b);

// APCA's lightness contrast Lc of text on a background, about -108 to 106:
// positive for dark text on a light background, negative the other way,
// 0 where the difference is too small to count.
double LightnessContrast(ColorValue text, ColorValue background);

} // namespace huestrand
