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

// Products of piece indices and position denominators need more than 64 bits.
__extension__ typedef __int128 PieceProduct;

// The pieces [begin, end) of a text's n that lie between stops `stop` and
// stop + 1. Piece i sits at the fraction u = (i * scale - offset) / span of
// the way from the one to the other, exactly: scale is the common
// denominator of the two positions, offset and span the first position and
// the distance between them, both times n - 1 over that denominator.
struct PieceSegment {
    qsizetype stop = 0;
    qsizetype begin = 0, end = 0;
    PieceProduct scale = 1, offset = 0, span = 1;

    PieceProduct numeratorAt(qsizetype i) const { return PieceProduct(i) * scale - offset; }
    double fractionAt(qsizetype i) const { return double(numeratorAt(i)) / double(span); }
};

// Where the stops put n pieces: those before firstPiece take the first
// stop's colour, those from lastPiece on the last's, and the segments
// between, in order, tile the rest. A piece exactly on a stop's position
// belongs to the segment after it; a hard edge, or a segment too short for
// a piece, owns none and is left out.
struct PieceLayout {
    qsizetype firstPiece = 0, lastPiece = 0;
    std::vector<PieceSegment> segments;
};
PieceLayout LayOutPieces(const QList<GradientStop>& stops, qsizetype n);

} // namespace huestrand
