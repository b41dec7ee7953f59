// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gradient/Gradient.h"

#include <vector>

namespace huestrand {

// The colour of piece i of n, worked out for that piece alone by the
// sampler's rule (GradientSampler), without the tables and run search a
// sampler makes up front: a search that asks a few pieces of each of many
// gradients pays for those pieces only. A long segment's pieces are the
// sampler's own but where its search of runs missed a run, so a result
// found by it is checked with a sampler.
class PieceColors {
public:
    PieceColors(const Gradient& gradient, qsizetype n);
    PieceColors(PieceColors&&) noexcept;
    PieceColors& operator=(PieceColors&&) noexcept;
    ~PieceColors();

    ColorValue at(qsizetype i) const;

private:
    struct Segment;

    ColorSpace m_space = ColorSpace::Srgb;
    qsizetype m_count = 0;
    ColorValue m_firstColor, m_lastColor;
    qsizetype m_firstPiece = 0, m_lastPiece = 0;
    std::vector<Segment> m_segments;
};

} // namespace huestrand
