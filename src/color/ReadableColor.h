// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <optional>

namespace huestrand {

// Whether a colour's WCAG contrast on the page reaches the ratio (a hair of
// rounding allowed, so that black on white meets 21).
bool MeetsContrast(ColorValue color, ColorValue page, double ratio);

// The largest contrast any colour reaches on the page: black's or white's.
double BestContrastOn(ColorValue page);

// The colour moved in OKLCH lightness only, to the lightness nearest its own
// whose contrast on the page reaches the ratio. Hue is kept, and chroma where
// the sRGB gamut allows (gamut mapping lowers it where not). A colour that
// already reaches the ratio comes back as it is; none when the ratio is above
// BestContrastOn(page).
std::optional<ColorValue> ReadableColor(ColorValue color, ColorValue page, double ratio);

} // namespace huestrand
