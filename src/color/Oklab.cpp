// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Oklab.h"

#include <array>
#include <cmath>

namespace huestrand {
namespace {

// Linear light for each 8-bit channel value, filled on first use and then kept, so that OklabOf
// needs no pow per channel.
const std::array<double, 256>& linearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = SrgbToLinear(i / 255.0);
        return t;
    }();
    return table;
}

int toByte(double c) {
    // Halves round away from zero, so 0.5 gives 127.5 and then 128. Both limits are tested before
    // the cast, as converting NaN or an out-of-range double to int is undefined.
    const double scaled = std::round(c * 255.0);
    if (!(scaled > 0)) // also NaN
        return 0;
    return scaled >= 255 ? 255 : int(scaled);
}

} // namespace

double SrgbToLinear(double c) {
    // The curve is applied to the magnitude and the sign put back, because pow of a negative base
    // with a fractional exponent is NaN.
    const double a = std::fabs(c);
    const double v = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
    return c < 0 ? -v : v;
}

double LinearToSrgb(double c) {
    const double a = std::fabs(c);
    // The linear piece ends at 12.92 * 0.0031308, about 0.04045, which is the cutoff SrgbToLinear
    // uses, so the two branches match up.
    const double v = a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 1.0 / 2.4) - 0.055;
    return c < 0 ? -v : v;
}

Rgb RgbOf(ColorValue color) {
    return {RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0};
}

ColorValue NearestColorValue(Rgb rgb) {
    return RgbColor(toByte(rgb.r), toByte(rgb.g), toByte(rgb.b));
}

Oklab LinearRgbToOklab(Rgb c) {
    // cbrt accepts the negative sums that out-of-gamut colours can give. Each row's weights add up
    // to 1, so white has l = m = s = 1 and comes out with L almost 1 and a and b almost, but not
    // exactly, 0.
    const double l = std::cbrt(0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b);
    const double m = std::cbrt(0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b);
    const double s = std::cbrt(0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Rgb OklabToLinearRgb(Oklab lab) {
    const double l0 = lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    const double m0 = lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    const double s0 = lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    // Cubing undoes the cbrt and keeps the sign. Nothing is clamped, so channels below 0 or above
    // 1 tell the caller that the colour lies outside sRGB.
    const double l = l0 * l0 * l0, m = m0 * m0 * m0, s = s0 * s0 * s0;
    return {+4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

Oklab SrgbToOklab(Rgb c) {
    return LinearRgbToOklab({SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)});
}

Rgb OklabToSrgb(Oklab lab) {
    const Rgb c = OklabToLinearRgb(lab);
    return {LinearToSrgb(c.r), LinearToSrgb(c.g), LinearToSrgb(c.b)};
}

Oklab OklabOf(ColorValue color) {
    const auto& t = linearTable();
    return LinearRgbToOklab({t[std::size_t(RedOf(color))], t[std::size_t(GreenOf(color))],
                             t[std::size_t(BlueOf(color))]});
}

Oklch ToOklch(Oklab lab) {
    const double c = std::hypot(lab.a, lab.b);
    // atan2 gives -180 to 180 degrees, and negative angles move up a turn: a = 0, b = -0.1 gives
    // -90, then 270. For a near-grey the angle is only rounding noise.
    double h = std::atan2(lab.b, lab.a) * 180.0 / M_PI;
    if (h < 0)
        h += 360.0;
    return {lab.L, c, h};
}

Oklab FromOklch(Oklch lch) {
    // Any angle works, as sine and cosine repeat. With C = 1 this yields the bare hue direction,
    // which GamutMapToSrgb scales by chroma.
    const double rad = lch.h * M_PI / 180.0;
    return {lch.L, lch.C * std::cos(rad), lch.C * std::sin(rad)};
}

double DeltaEOK(Oklab x, Oklab y) {
    const double dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

} // namespace huestrand
