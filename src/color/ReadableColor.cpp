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
    std::optional<double> up, down;
    std::optional<ColorValue> upColor, downColor;
    if (passes(colors::clWhite, true)) {
        // pass at hi, fail at lo: the lowest lightness above that passes.
        double lo = origin.L, hi = 1;
        ColorValue best = colors::clWhite;
        for (int i = 0; i < kSearchSteps; ++i) {
            const double mid = (lo + hi) / 2;
            const ColorValue c = at(mid);
            if (passes(c, true)) {
                hi = mid;
                best = c;
            } else {
                lo = mid;
            }
        }
        up = hi - origin.L;
        upColor = best;
    }
    if (passes(colors::clBlack, false)) {
        double lo = 0, hi = origin.L;
        ColorValue best = colors::clBlack;
        for (int i = 0; i < kSearchSteps; ++i) {
            const double mid = (lo + hi) / 2;
            const ColorValue c = at(mid);
            if (passes(c, false)) {
                lo = mid;
                best = c;
            } else {
                hi = mid;
            }
        }
        down = origin.L - lo;
        downColor = best;
    }
    if (up && down)
        return *up <= *down ? upColor : downColor;
    return up ? upColor : downColor;
}

} // namespace huestrand
