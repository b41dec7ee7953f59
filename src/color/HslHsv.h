// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/Oklab.h"

namespace huestrand {

// The cylindrical forms of gamma-encoded sRGB. h in degrees 0..360, the
// other components 0..1; a grey has saturation 0 and hue 0.
struct Hsl {
    double h = 0, s = 0, l = 0;
};
struct Hsv {
    double h = 0, s = 0, v = 0;
};

Hsl ToHsl(Rgb srgb);
Rgb FromHsl(Hsl hsl); // any hue, wrapped into 0..360
Hsv ToHsv(Rgb srgb);
Rgb FromHsv(Hsv hsv);

} // namespace huestrand
