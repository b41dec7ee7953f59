// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradient/GradientPositions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace huestrand {

// Turns a gradient's stops into exact fractions, then into ranges of pieces. LayOutPieces calls
// FixStopPositions first, rounds each fraction up to a piece index, and gives each segment that
// owns pieces the integers for its interpolation fraction. Everything after the first rounding to
// millionths of a percent is integer arithmetic, so neighbouring segments agree on the piece where
// they meet.
std::vector<StopPosition> FixStopPositions(const QList<GradientStop>& stops) {
    const qsizetype count = stops.size();
    // Given positions in millionths of a percent; kMissing where missing.
    constexpr std::int64_t kMissing = std::numeric_limits<std::int64_t>::min();
    std::vector<std::int64_t> units(std::size_t(count), kMissing);
    for (qsizetype k = 0; k < count; ++k) {
        if (const std::optional<double>& p = stops[k].position) {
            // NaN counts as 0, and infinities are clamped to a finite value before llround, which
            // has no defined result for either.
            const double percent = std::isnan(*p) ? 0.0 : std::clamp(*p, -kFarPercent, kFarPercent);
            units[std::size_t(k)] = std::llround(percent * 1e6);
        }
    }
    if (count == 0)
        return {};
    if (units.front() == kMissing)
        units.front() = 0;
    // Filled in before the raising below, so a last stop without a position still ends up at 120 %
    // after one at 120 %. A lone stop was already set to 0 above.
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
            // Four stops without positions give the second (0 * 2 + 10^8 * 1) / (3 * 10^8),
            // reduced below to 1/3.
            result[j].numerator = units[known] * (runLength - step) + units[k] * step;
            result[j].denominator = runLength * kPositionUnits;
        }
        result[k] = {units[k], kPositionUnits};
        known = k;
    }
    for (StopPosition& p : result) {
        // std::gcd is never negative, so the denominator stays positive; lowest terms also keep
        // the common denominators in LayOutPieces small.
        const std::int64_t d = std::gcd(p.numerator, p.denominator);
        if (d > 1) {
            p.numerator /= d;
            p.denominator /= d;
        }
    }
    return result;
}

namespace {

// Integer division truncates toward zero, which already rounds a negative quotient up: 7 / 2 gives
// 4, -7 / 2 gives -3.
PieceProduct ceilDiv(PieceProduct a, PieceProduct b) { // b > 0
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

} // namespace

PieceLayout LayOutPieces(const QList<GradientStop>& stops, qsizetype n) {
    PieceLayout layout;
    if (stops.isEmpty()) {
        layout.firstPiece = layout.lastPiece = n;
        return layout;
    }
    const std::vector<StopPosition> positions = FixStopPositions(stops);
    // At least 1, so a single piece sits at 0 without a division by zero.
    const PieceProduct divisor = std::max<qsizetype>(n - 1, 1);
    // The first piece at or after a position: the later stop owns its
    // place. Stops before the start or after the end own no piece.
    const auto pieceAt = [&](const StopPosition& p) {
        // With n = 5, a stop at 2/5 gives ceil(2 * 4 / 5) = 2.
        const PieceProduct first = ceilDiv(PieceProduct(p.numerator) * divisor, p.denominator);
        // Clamped while still wide, before narrowing; n must not be negative.
        return qsizetype(std::clamp<PieceProduct>(first, 0, n));
    };
    layout.firstPiece = pieceAt(positions.front());
    layout.lastPiece = pieceAt(positions.back());
    for (qsizetype k = 0; k + 1 < stops.size(); ++k) {
        const StopPosition& a = positions[std::size_t(k)];
        const StopPosition& b = positions[std::size_t(k + 1)];
        PieceSegment s;
        s.stop = k;
        s.begin = pieceAt(a);
        s.end = pieceAt(b);
        // Segments kept therefore have a strictly before b, so span is positive.
        if (s.end <= s.begin)
            continue;
        const std::int64_t common = std::lcm(a.denominator, b.denominator);
        const PieceProduct first = PieceProduct(a.numerator) * (common / a.denominator);
        const PieceProduct second = PieceProduct(b.numerator) * (common / b.denominator);
        s.scale = common;
        s.offset = first * divisor;
        // With n = 5 and stops at 0 and 2/5, scale is 5, offset 0 and span 8, so piece 1 lies 5/8
        // of the way.
        s.span = (second - first) * divisor;
        layout.segments.push_back(s);
    }
    return layout;
}

} // namespace huestrand
