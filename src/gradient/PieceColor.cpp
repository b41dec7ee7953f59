// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradient/PieceColor.h"

#include "gradient/GradientPositions.h"

#include <algorithm>
#include <numeric>

namespace huestrand {
namespace {

// Products of piece indices and position denominators need more than 64 bits.
__extension__ typedef __int128 Int128;

Int128 ceilDiv(Int128 a, Int128 b) { // b > 0
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

ColorValue opaque(ColorValue c) {
    return RgbColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

// Piece i of [begin, end) sits at u = (i * scale - offset) / span of the way
// from one stop to the next, as in the sampler.
struct PieceColors::Segment {
    qsizetype begin = 0, end = 0;
    Int128 scale = 1, offset = 0, span = 1;
    ColorValue from, to;
};

PieceColors::PieceColors(PieceColors&&) noexcept = default;
PieceColors& PieceColors::operator=(PieceColors&&) noexcept = default;
PieceColors::~PieceColors() = default;

PieceColors::PieceColors(const Gradient& gradient, qsizetype n)
    : m_space(gradient.space), m_hue(gradient.hue), m_count(std::max<qsizetype>(n, 0)) {
    const QList<GradientStop>& stops = gradient.stops;
    if (stops.isEmpty()) {
        m_firstPiece = m_lastPiece = m_count;
        return;
    }
    m_firstColor = opaque(stops.front().color);
    m_lastColor = opaque(stops.back().color);
    const std::vector<StopPosition> positions = FixStopPositions(stops);
    const Int128 divisor = std::max<qsizetype>(m_count - 1, 1);
    const auto pieceAt = [&](const StopPosition& p) {
        const Int128 first = ceilDiv(Int128(p.numerator) * divisor, p.denominator);
        return qsizetype(std::clamp<Int128>(first, 0, m_count));
    };
    m_firstPiece = pieceAt(positions.front());
    m_lastPiece = pieceAt(positions.back());
    for (qsizetype k = 0; k + 1 < stops.size(); ++k) {
        const StopPosition& a = positions[std::size_t(k)];
        const StopPosition& b = positions[std::size_t(k + 1)];
        Segment s;
        s.begin = pieceAt(a);
        s.end = pieceAt(b);
        if (s.end <= s.begin)
            continue;
        const std::int64_t common = std::lcm(a.denominator, b.denominator);
        const Int128 first = Int128(a.numerator) * (common / a.denominator);
        const Int128 second = Int128(b.numerator) * (common / b.denominator);
        s.scale = common;
        s.offset = first * divisor;
        s.span = (second - first) * divisor;
        s.from = stops[k].color;
        s.to = stops[k + 1].color;
        m_segments.push_back(s);
    }
}

ColorValue PieceColors::at(qsizetype i) const {
    if (i < m_firstPiece)
        return m_firstColor;
    if (i >= m_lastPiece)
        return m_lastColor;
    const auto it =
        std::upper_bound(m_segments.begin(), m_segments.end(), i,
                         [](qsizetype piece, const Segment& s) { return piece < s.begin; });
    if (it == m_segments.begin())
        return m_lastColor;
    const Segment& s = *(it - 1);
    if (i >= s.end)
        return m_lastColor;
    const Int128 numerator = Int128(i) * s.scale - s.offset;
    if (m_space != ColorSpace::Srgb)
        return SegmentColorAt(s.from, s.to, m_space, m_hue, double(numerator) / double(s.span));
    // Each channel the first colour's plus trunc(delta * u).
    const int a[3] = {RedOf(s.from), GreenOf(s.from), BlueOf(s.from)};
    const int b[3] = {RedOf(s.to), GreenOf(s.to), BlueOf(s.to)};
    int v[3];
    for (int c = 0; c < 3; ++c) {
        const int delta = b[c] - a[c];
        const int q = int(Int128(delta < 0 ? -delta : delta) * numerator / s.span);
        v[c] = a[c] + (delta < 0 ? -q : q);
    }
    return RgbColor(v[0], v[1], v[2]);
}

} // namespace huestrand
