// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/HslHsv.h"

#include <algorithm>
#include <cmath>

namespace huestrand {
namespace {

// The hue of the hexcone both forms share, and the channel spread.
double hexconeHue(Rgb c, double max, double spread) {
    if (spread <= 0)
        return 0;
    double h;
    if (max == c.r)
        h = (c.g - c.b) / spread + (c.g < c.b ? 6 : 0);
    else if (max == c.g)
        h = (c.b - c.r) / spread + 2;
    else
        h = (c.r - c.g) / spread + 4;
    return h * 60;
}

double wrapHue(double h) {
    h = std::fmod(h, 360.0);
    return h < 0 ? h + 360.0 : h;
}

// Channel n of the HSL formula: f(n) = l - a * max(-1, min(k - 3, 9 - k, 1)).
double hslChannel(double n, double h, double s, double l) {
    const double k = std::fmod(n + h / 30.0, 12.0);
    const double a = s * std::min(l, 1 - l);
    return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
}

// Channel n of the HSV formula: f(n) = v - v s max(0, min(k, 4 - k, 1)).
double hsvChannel(double n, double h, double s, double v) {
    const double k = std::fmod(n + h / 60.0, 6.0);
    return v - v * s * std::max(0.0, std::min({k, 4 - k, 1.0}));
}

} // namespace

Hsl ToHsl(Rgb c) {
    const double max = std::max({c.r, c.g, c.b});
    const double min = std::min({c.r, c.g, c.b});
    const double spread = max - min;
    const double l = (max + min) / 2;
    const double s = spread <= 0 ? 0 : spread / (1 - std::fabs(2 * l - 1));
    return {hexconeHue(c, max, spread), s, l};
}

Rgb FromHsl(Hsl hsl) {
    const double h = wrapHue(hsl.h);
    return {hslChannel(0, h, hsl.s, hsl.l), hslChannel(8, h, hsl.s, hsl.l),
            hslChannel(4, h, hsl.s, hsl.l)};
}

Hsv ToHsv(Rgb c) {
    const double max = std::max({c.r, c.g, c.b});
    const double min = std::min({c.r, c.g, c.b});
    const double spread = max - min;
    const double s = max <= 0 ? 0 : spread / max;
    return {hexconeHue(c, max, spread), s, max};
}

Rgb FromHsv(Hsv hsv) {
    const double h = wrapHue(hsv.h);
    return {hsvChannel(5, h, hsv.s, hsv.v), hsvChannel(3, h, hsv.s, hsv.v),
            hsvChannel(1, h, hsv.s, hsv.v)};
}

} // namespace huestrand
