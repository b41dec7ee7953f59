// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the suites that fit or read back gradients compare: a gradient's
// colours piece by piece, and the largest difference between two lists.

#include "color/Oklab.h"
#include "gradient/Gradient.h"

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

} // namespace huestrand
