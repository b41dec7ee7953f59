// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "gradient/Gradient.h"

#include <vector>

namespace huestrand {

// Stops in some space and hue direction that give every colour of the list
// (one a cluster, in order) again, when stops whose positions fall on
// clusters do, the fewest of them, srgb where it does; else the few srgb
// stops (at most eight) that come nearest, by colour error in OKLab. An
// empty list gives black to black.
struct StopsFit {
    Gradient gradient; // its space and hue direction too
    bool exact = false;
    double maxError = 0; // the largest ΔE_OK of a colour the stops give otherwise
};
StopsFit FitStops(const std::vector<ColorValue>& colors);

// The gradient of FitStops.
Gradient StopsForColors(const std::vector<ColorValue>& colors);

// The largest ΔE_OK between a colour of the list and the one the gradient
// gives that cluster (0 when all come again).
double StopsFitError(const Gradient& gradient, const std::vector<ColorValue>& colors);

} // namespace huestrand
