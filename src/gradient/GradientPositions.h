// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gradient/Gradient.h"

#include <cstdint>
#include <vector>

namespace huestrand {

// A fixed-up stop position as an exact fraction of the gradient (0..1 from
// its start to its end, below or above for a stop outside it), in lowest
// terms; the denominator is positive. A given position counts to a millionth of a percent (its
// numerator over 10^8); one spread over a run of m missing positions is
// exact too, over m * 10^8. Exact fractions let the srgb rule stay in integer
// arithmetic and put pieces on hard edges without rounding doubt.
struct StopPosition {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

constexpr std::int64_t kPositionUnits = 100'000'000; // 100 % in millionths of a percent

// Positions count up to this far out, in percent. A stop farther out would move
// no colour between 0 % and 100 % by a visible step.
constexpr double kFarPercent = 1e7;

// The CSS fix-up of every stop's position, in list order.
std::vector<StopPosition> FixStopPositions(const QList<GradientStop>& stops);

} // namespace huestrand
