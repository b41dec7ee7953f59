// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the suites that fit, write or read back gradients compare: a
// gradient's colours piece by piece, the largest difference between two
// lists, and gradients drawn at random.

#include "color/Oklab.h"
#include "gradient/Gradient.h"

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace huestrand {

// The colour of each of n pieces, one sampler call a piece.
inline std::vector<ColorValue> SampledColors(const Gradient& g, qsizetype n) {
    const GradientSampler sampler(g, n);
    std::vector<ColorValue> colors;
    for (qsizetype i = 0; i < n; ++i)
        colors.push_back(sampler.colorAt(i));
    return colors;
}

// The largest ΔE_OK between two lists of one length, by a plain loop.
inline double LargestDeltaE(const std::vector<ColorValue>& a, const std::vector<ColorValue>& b) {
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, DeltaEOK(OklabOf(a[i]), OklabOf(b[i])));
    return worst;
}

// Two to four stops of any colours, in any space.
inline Gradient RandomGradient(QRandomGenerator& random) {
    Gradient g;
    const int stops = 2 + random.bounded(3);
    for (int i = 0; i < stops; ++i)
        g.stops.append({ColorValue(random.generate() & 0xFFFFFF), std::nullopt});
    g.space = ColorSpace(random.bounded(6));
    return g;
}

} // namespace huestrand
