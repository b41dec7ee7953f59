// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradient/GradientPositions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace huestrand {

std::vector<StopPosition> FixStopPositions(const QList<GradientStop>& stops) {
    const qsizetype count = stops.size();
    // Given positions in millionths of a percent; kMissing where missing.
    constexpr std::int64_t kMissing = std::numeric_limits<std::int64_t>::min();
    std::vector<std::int64_t> units(std::size_t(count), kMissing);
    for (qsizetype k = 0; k < count; ++k) {
        if (const std::optional<double>& p = stops[k].position) {
            const double percent = std::isnan(*p) ? 0.0 : std::clamp(*p, -kFarPercent, kFarPercent);
            units[std::size_t(k)] = std::llround(percent * 1e6);
        }
    }
    if (count == 0)
        return {};
    if (units.front() == kMissing)
        units.front() = 0;
    if (units.back() == kMissing)
        units.back() = kPositionUnits;
    // A position below an earlier one is raised to it.
    std::int64_t highest = kMissing;
    for (std::int64_t& u : units) {
        if (u != kMissing) {
            highest = std::max(highest, u);
            u = highest;
        }
    }
    std::vector<StopPosition> result(static_cast<std::size_t>(count));
    std::size_t known = 0;
    for (std::size_t k = 0; k < units.size(); ++k) {
        if (units[k] == kMissing)
            continue;
        // Spread the run since the last known stop evenly.
        const std::int64_t runLength = std::int64_t(k - known);
        for (std::size_t j = known + 1; j < k; ++j) {
            const std::int64_t step = std::int64_t(j - known);
            result[j].numerator = units[known] * (runLength - step) + units[k] * step;
            result[j].denominator = runLength * kPositionUnits;
        }
        result[k] = {units[k], kPositionUnits};
        known = k;
    }
    for (StopPosition& p : result) {
        const std::int64_t d = std::gcd(p.numerator, p.denominator);
        if (d > 1) {
            p.numerator /= d;
            p.denominator /= d;
        }
    }
    return result;
}

} // namespace huestrand
