// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/ReadableColor.h"

#include "color/Contrast.h"
#include "color/GamutMap.h"
#include "color/Oklab.h"

#include <algorithm>
#include <cmath>

namespace huestrand {
namespace {

constexpr double kRatioSlack = 1e-9;
// Halvings of the lightness interval: far finer than one 8-bit step.
constexpr int kSearchSteps = 32;
// Below this OKLCH chroma a colour is a grey whose hue is rounding noise; it
// stays a grey rather than pick up a tint where a channel rounds apart.
constexpr double kGreyChroma = 1e-6;

} // namespace

bool MeetsContrast(ColorValue color, ColorValue page, double ratio) {
    return ContrastRatio(color, page) >= ratio - kRatioSlack;
}

double BestContrastOn(ColorValue page) {
    return std::max(ContrastRatio(colors::clBlack, page), ContrastRatio(colors::clWhite, page));
}

std::optional<ColorValue> ReadableColor(ColorValue color, ColorValue page, double ratio) {
    if (MeetsContrast(color, page, ratio))
        return color;
    const Oklch origin = ToOklch(OklabOf(color));
    const auto at = [&](double lightness) {
        if (origin.C < kGreyChroma) {
            const double l = std::clamp(lightness, 0.0, 1.0);
            const double v = LinearToSrgb(l * l * l);
            return NearestColorValue({v, v, v});
        }
        return NearestColorValue(GamutMapToSrgb({lightness, origin.C, origin.h}));
    };
    const double pageLuminance = RelativeLuminance(page);
    // Lighter than the page and far enough (or darker and far enough): the
    // two ways are searched apart, as contrast falls and rises again when a
    // colour crosses the page's luminance.
    const auto passes = [&](ColorValue c, bool lighter) {
        const double y = RelativeLuminance(c);
        return (lighter ? y >= pageLuminance : y <= pageLuminance) && MeetsContrast(c, page, ratio);
    };
    struct Found {
        double distance; // in lightness from the colour's own
        ColorValue color;
    };
    // From the colour's own lightness toward the end (1 or 0), whose colour
    // (white or black) passes: the passing lightness nearest the start.
    const auto search = [&](double end, ColorValue endColor, bool lighter) -> std::optional<Found> {
        if (!passes(endColor, lighter))
            return std::nullopt;
        double failing = origin.L, passing = end;
        ColorValue found = endColor;
        for (int i = 0; i < kSearchSteps; ++i) {
            const double mid = (failing + passing) / 2;
            const ColorValue c = at(mid);
            if (passes(c, lighter)) {
                passing = mid;
                found = c;
            } else {
                failing = mid;
            }
        }
        return Found{std::abs(passing - origin.L), found};
    };
    const std::optional<Found> up = search(1, colors::clWhite, true);
    const std::optional<Found> down = search(0, colors::clBlack, false);
    if (up && down)
        return up->distance <= down->distance ? up->color : down->color;
    if (up)
        return up->color;
    if (down)
        return down->color;
    return std::nullopt;
}

} // namespace huestrand
