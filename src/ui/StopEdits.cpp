// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/StopEdits.h"

#include "color/GamutMap.h"
#include "color/Oklab.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace huestrand {

Gradient ReversedGradient(const Gradient& gradient) {
    Gradient reversed = gradient;
    std::reverse(reversed.stops.begin(), reversed.stops.end());
    for (GradientStop& stop : reversed.stops) {
        if (stop.position)
            stop.position = 100 - *stop.position;
    }
    if (gradient.hue == HueDirection::Increasing)
        reversed.hue = HueDirection::Decreasing;
    else if (gradient.hue == HueDirection::Decreasing)
        reversed.hue = HueDirection::Increasing;
    return reversed;
}

Gradient EvenlySpread(const Gradient& gradient) {
    Gradient spread = gradient;
    const qsizetype last = spread.stops.size() - 1;
    for (qsizetype i = 1; i < last; ++i)
        spread.stops[i].position = 100.0 * double(i) / double(last);
    return spread;
}

namespace {

// The largest OKLCh chroma inside sRGB at this lightness and hue.
double MaxSrgbChroma(double lightness, double hue) {
    double inside = 0, outside = 0.5;
    for (int i = 0; i < 30; ++i) {
        const double mid = (inside + outside) / 2;
        (InSrgbGamut(OklabToSrgb(FromOklch(Oklch{lightness, mid, hue}))) ? inside : outside) = mid;
    }
    return inside;
}

} // namespace

Gradient RandomPleasantStops(const Gradient& gradient, QRandomGenerator& random) {
    const double lightness = 0.62 + 0.16 * random.generateDouble();
    double chroma = 0.08 + 0.05 * random.generateDouble();
    Gradient made = EvenlySpread(gradient);
    std::vector<double> hues;
    double hue = 360 * random.generateDouble();
    for (qsizetype i = 0; i < made.stops.size(); ++i) {
        hues.push_back(hue);
        // Neighbours at least a sixth of the wheel apart, so each one shows.
        hue = std::fmod(hue + 60 + 240 * random.generateDouble(), 360.0);
    }
    // A chroma that every chosen hue reaches inside sRGB, so no colour is
    // mapped down and all keep the one lightness and chroma; at these
    // lightnesses every hue reaches more than 0.1.
    for (double h : hues)
        chroma = std::min(chroma, 0.98 * MaxSrgbChroma(lightness, h));
    for (qsizetype i = 0; i < made.stops.size(); ++i)
        made.stops[i].color =
            NearestColorValue(GamutMapToSrgb(Oklch{lightness, chroma, hues[size_t(i)]}));
    return made;
}

} // namespace huestrand
