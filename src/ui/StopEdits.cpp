// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/StopEdits.h"

#include "color/GamutMap.h"
#include "color/Oklab.h"

#include <algorithm>
#include <cmath>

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

Gradient RandomPleasantStops(const Gradient& gradient, QRandomGenerator& random) {
    // Mid lightness and a moderate chroma stay inside sRGB for nearly every
    // hue, so the colours keep the lightness and chroma asked for.
    const double lightness = 0.62 + 0.16 * random.generateDouble();
    const double chroma = 0.08 + 0.05 * random.generateDouble();
    Gradient made = EvenlySpread(gradient);
    double hue = 360 * random.generateDouble();
    for (GradientStop& stop : made.stops) {
        const Rgb srgb = GamutMapToSrgb(Oklch{lightness, chroma, hue});
        stop.color = NearestColorValue(srgb);
        // Neighbours at least a sixth of the wheel apart, so each one shows.
        hue = std::fmod(hue + 60 + 240 * random.generateDouble(), 360.0);
    }
    return made;
}

} // namespace huestrand
