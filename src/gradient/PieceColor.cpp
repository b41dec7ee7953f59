// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradient/PieceColor.h"

#include "gradient/GradientPositions.h"

#include <algorithm>
#include <numeric>

namespace huestrand {
namespace {

// Colours single pieces of a gradient on demand. The constructor takes the piece layout from
// LayOutPieces once and keeps each segment with its two end colours, so at() needs only a binary
// search and one interpolation. Other spaces than sRGB are mixed in double from end coordinates
// worked out up front, while sRGB stays in integers.
ColorValue opaque(ColorValue c) {
    return RgbColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

struct PieceColors::Segment : PieceSegment {
    ColorValue from, to;
    SegmentEnds ends; // other spaces than srgb
};

// Defaulted here, where Segment is complete: the header only declares it, and the vector needs its
// size to destroy elements.
PieceColors::PieceColors(PieceColors&&) noexcept = default;
PieceColors& PieceColors::operator=(PieceColors&&) noexcept = default;
PieceColors::~PieceColors() = default;

PieceColors::PieceColors(const Gradient& gradient, qsizetype n)
    : m_space(gradient.space), m_count(std::max<qsizetype>(n, 0)) {
    const QList<GradientStop>& stops = gradient.stops;
    if (stops.isEmpty()) {
        // Without stops, at() answers every i below m_count with the default m_firstColor and
        // touches no segment.
        m_firstPiece = m_lastPiece = m_count;
        return;
    }
    m_firstColor = opaque(stops.front().color);
    m_lastColor = opaque(stops.back().color);
    const PieceLayout layout = LayOutPieces(stops, m_count);
    m_firstPiece = layout.firstPiece;
    m_lastPiece = layout.lastPiece;
    for (const PieceSegment& piece : layout.segments) {
        Segment s;
        static_cast<PieceSegment&>(s) = piece;
        const qsizetype k = piece.stop;
        s.from = stops[k].color;
        s.to = stops[k + 1].color;
        if (m_space != ColorSpace::Srgb)
            s.ends = SegmentEndsOf(s.from, s.to, m_space, gradient.hue);
        m_segments.push_back(s);
    }
}

ColorValue PieceColors::at(qsizetype i) const {
    if (i < m_firstPiece)
        return m_firstColor;
    if (i >= m_lastPiece)
        return m_lastColor;
    // Needs segments in order of begin. With begins 0, 10 and 20, i = 12 finds 20, so the one
    // before it, 10, is the candidate.
    const auto it =
        std::upper_bound(m_segments.begin(), m_segments.end(), i,
                         [](qsizetype piece, const Segment& s) { return piece < s.begin; });
    if (it == m_segments.begin())
        return m_lastColor;
    const Segment& s = *(it - 1);
    if (i >= s.end)
        return m_lastColor;
    const PieceProduct numerator = s.numeratorAt(i);
    if (m_space != ColorSpace::Srgb) {
        const double u = double(numerator) / double(s.span);
        double v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = s.ends.from[c] + (s.ends.to[c] - s.ends.from[c]) * u;
        return ColorAtCoords(m_space, v);
    }
    // Each channel the first colour's plus trunc(delta * u).
    const int a[3] = {RedOf(s.from), GreenOf(s.from), BlueOf(s.from)};
    const int b[3] = {RedOf(s.to), GreenOf(s.to), BlueOf(s.to)};
    int v[3];
    for (int c = 0; c < 3; ++c) {
        const int delta = b[c] - a[c];
        // Multiplied before dividing, or the fraction would be lost. Halfway from 10 to 5, q = 5 *
        // 1 / 2 = 2, giving 8; from 5 to 10 it gives 7.
        const int q = int(PieceProduct(delta < 0 ? -delta : delta) * numerator / s.span);
        v[c] = a[c] + (delta < 0 ? -q : q);
    }
    return RgbColor(v[0], v[1], v[2]);
}

} // namespace huestrand
