// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradient/Gradient.h"
#include "parallel/ForEachPart.h"

#include "color/GamutMap.h"
#include "color/HslHsv.h"
#include "gradient/GradientPositions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>

namespace huestrand {
namespace {

// Products of piece indices and position denominators need more than 64 bits.
__extension__ typedef __int128 Int128;

Int128 ceilDiv(Int128 a, Int128 b) { // b > 0
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// A segment with more pieces than this keeps its exact colours at this many
// steps only.
constexpr qsizetype kTableSteps = 4096;

// A long segment's colour runs are found from the colours of this many of its
// pieces, evenly spread, each pair's gap split until its two ends agree: a
// run can only hide in a gap whose ends agree in colour and in the way they
// were gamut mapped, so the work follows the number of runs, not of pieces.
constexpr qsizetype kRunProbes = 4096;

// A segment of at least this many pieces finds its runs on several threads.
constexpr qsizetype kThreadedPieces = 4 * kRunProbes;

// OKLCH chroma below this is a grey from rounding, with no hue of its own.
constexpr double kAchromaticChroma = 1e-4;

// A colour in the coordinates of an interpolation space.
struct Coords {
    double v[3] = {};
    bool hueMissing = false;
};

int hueIndex(ColorSpace space) {
    return space == ColorSpace::Oklch ? 2 : 0;
}

Coords coordsOf(ColorValue color, ColorSpace space) {
    Coords c;
    switch (space) {
    case ColorSpace::Srgb:
    case ColorSpace::SrgbLinear: {
        const Rgb rgb = RgbOf(color);
        const bool linear = space == ColorSpace::SrgbLinear;
        c.v[0] = linear ? SrgbToLinear(rgb.r) : rgb.r * 255;
        c.v[1] = linear ? SrgbToLinear(rgb.g) : rgb.g * 255;
        c.v[2] = linear ? SrgbToLinear(rgb.b) : rgb.b * 255;
        break;
    }
    case ColorSpace::Oklab: {
        const Oklab lab = OklabOf(color);
        c.v[0] = lab.L;
        c.v[1] = lab.a;
        c.v[2] = lab.b;
        break;
    }
    case ColorSpace::Oklch: {
        const Oklch lch = ToOklch(OklabOf(color));
        c.v[0] = lch.L;
        c.v[1] = lch.C;
        c.v[2] = lch.h;
        c.hueMissing = lch.C < kAchromaticChroma;
        break;
    }
    case ColorSpace::Hsl: {
        const Hsl hsl = ToHsl(RgbOf(color));
        c.v[0] = hsl.h;
        c.v[1] = hsl.s;
        c.v[2] = hsl.l;
        c.hueMissing = hsl.s <= 0;
        break;
    }
    case ColorSpace::Hsv: {
        const Hsv hsv = ToHsv(RgbOf(color));
        c.v[0] = hsv.h;
        c.v[1] = hsv.s;
        c.v[2] = hsv.v;
        c.hueMissing = hsv.s <= 0;
        break;
    }
    }
    return c;
}

// The hue pair fixed up for the direction, as CSS does: a missing hue (a
// grey's) first takes the other stop's, so the pair only turns when the
// direction asks for a whole turn ("longer" between equal hues).
void fixHues(double& a, bool aMissing, double& b, bool bMissing, HueDirection direction) {
    if (aMissing && bMissing)
        a = b = 0;
    else if (aMissing)
        a = b;
    else if (bMissing)
        b = a;
    const double d = b - a;
    switch (direction) {
    case HueDirection::Shorter:
        if (d > 180)
            a += 360;
        else if (d < -180)
            b += 360;
        break;
    case HueDirection::Longer:
        if (d > 0 && d < 180)
            a += 360;
        else if (d > -180 && d <= 0)
            b += 360;
        break;
    case HueDirection::Increasing:
        if (b < a)
            b += 360;
        break;
    case HueDirection::Decreasing:
        if (a < b)
            a += 360;
        break;
    }
}

struct Sample {
    ColorValue color;
    Oklab exact;     // left at zero where only the colour is asked for
    GamutMapWay way; // the default for a colour within sRGB
};

// Whether a sample's exact colour is worked out, or only its colour and way.
enum class Exact { Wanted, Unwanted };

// Oklab within or outside sRGB, brought in by gamut mapping when outside.
Sample mappedSample(Oklab lab, const Oklch* lch, Exact exact) {
    const Rgb rgb = OklabToSrgb(lab);
    if (InSrgbGamut(rgb))
        return {NearestColorValue(rgb), lab, {}};
    Sample s;
    const Rgb mapped = GamutMapToSrgb(lch ? *lch : ToOklch(lab), &s.way);
    s.color = NearestColorValue(mapped);
    if (exact == Exact::Wanted)
        s.exact = SrgbToOklab(mapped);
    return s;
}

Rgb srgbOf(const double v[3]) {
    return {v[0] / 255, v[1] / 255, v[2] / 255};
}

Sample srgbSample(Rgb rgb, Exact exact) {
    return {NearestColorValue(rgb), exact == Exact::Wanted ? SrgbToOklab(rgb) : Oklab{}, {}};
}

Sample sampleOf(ColorSpace space, const double v[3], Exact exact) {
    switch (space) {
    case ColorSpace::Srgb:
        return srgbSample(srgbOf(v), exact);
    case ColorSpace::SrgbLinear: {
        const Rgb linear{v[0], v[1], v[2]};
        return {NearestColorValue({LinearToSrgb(v[0]), LinearToSrgb(v[1]), LinearToSrgb(v[2])}),
                exact == Exact::Wanted ? LinearRgbToOklab(linear) : Oklab{},
                {}};
    }
    case ColorSpace::Oklab:
        return mappedSample({v[0], v[1], v[2]}, nullptr, exact);
    case ColorSpace::Oklch: {
        const Oklch lch{v[0], v[1], v[2]};
        return mappedSample(FromOklch(lch), &lch, exact);
    }
    case ColorSpace::Hsl:
        return srgbSample(FromHsl({v[0], v[1], v[2]}), exact);
    case ColorSpace::Hsv:
        return srgbSample(FromHsv({v[0], v[1], v[2]}), exact);
    }
    return {};
}

} // namespace

// Pieces [begin, end) between two stops, and their colours.
struct GradientSampler::Segment : PieceSegment {

    // srgb: the first stop's channels and the signed distance to the second's.
    int first[3] = {};
    int delta[3] = {};

    // Other spaces: the stops in the space's coordinates, hues fixed up, and
    // the colours at each piece (perPiece), or the exact colours at
    // kTableSteps + 1 steps, worked out when first asked for: writing code
    // needs only the runs. Copies of a sampler share them.
    double from[3] = {}, to[3] = {};
    bool perPiece = true;
    std::vector<Sample> table;
    std::vector<qsizetype> runEnd; // the next table entry of another colour
    struct Steps {
        std::once_flag made;
        std::vector<Oklab> exact;
    };
    std::shared_ptr<Steps> steps;
    // A long segment's colour runs: where each begins, and its colour.
    std::vector<qsizetype> runStarts;
    std::vector<ColorValue> runColors;

    // The table entry of piece i: its own, or the nearest step's in a long
    // segment.
    qsizetype tableIndex(qsizetype i) const {
        if (perPiece)
            return i - begin;
        const long step = std::lround(fractionAt(i) * kTableSteps);
        return std::clamp<qsizetype>(step, 0, kTableSteps);
    }

    // A piece of a long segment, sampled at its own place.
    struct Probe {
        qsizetype piece;
        Sample sample;
    };
    Probe probe(ColorSpace space, qsizetype i) const {
        return {i, sampleAt(space, fractionAt(i), Exact::Unwanted)};
    }

    struct Runs {
        std::vector<qsizetype> starts;
        std::vector<ColorValue> colors;
    };

    // The runs of pieces (a, b], the run of a open with a's colour: where
    // a and b agree in colour and in the way they were mapped, the pieces
    // between lie on one smooth curve and take that colour too.
    void addRuns(ColorSpace space, const Probe& a, const Probe& b, Runs& runs) const {
        if (b.piece - a.piece > 1 &&
            (a.sample.color != b.sample.color || a.sample.way != b.sample.way)) {
            const Probe mid = probe(space, a.piece + (b.piece - a.piece) / 2);
            addRuns(space, a, mid, runs);
            addRuns(space, mid, b, runs);
        } else if (b.sample.color != runs.colors.back()) {
            runs.starts.push_back(b.piece);
            runs.colors.push_back(b.sample.color);
        }
    }

    // The runs from probe first to probe last of gaps probes.
    Runs runsBetween(ColorSpace space, qsizetype firstProbe, qsizetype lastProbe,
                     qsizetype gaps) const {
        const auto at = [&](qsizetype k) {
            return probe(space, begin + qsizetype(Int128(end - 1 - begin) * k / gaps));
        };
        Runs runs;
        Probe previous = at(firstProbe);
        runs.starts.push_back(previous.piece);
        runs.colors.push_back(previous.sample.color);
        for (qsizetype k = firstProbe + 1; k <= lastProbe; ++k) {
            const Probe next = at(k);
            addRuns(space, previous, next, runs);
            previous = next;
        }
        return runs;
    }

    // The gaps are independent, so a long segment shares them out among
    // threads; the runs come out the same.
    void findRuns(ColorSpace space) {
        const qsizetype gaps = std::min(kRunProbes, end - 1 - begin);
        const qsizetype parts = end - begin < kThreadedPieces ? 1 : qsizetype(MostThreads());
        std::vector<Runs> found{std::size_t(parts)};
        const auto work = [&](qsizetype part) {
            found[std::size_t(part)] =
                runsBetween(space, gaps * part / parts, gaps * (part + 1) / parts, gaps);
        };
        ForEachPart(std::size_t(parts), [&](std::size_t part) { work(qsizetype(part)); });
        for (const Runs& r : found) {
            // A part begins with the run its first probe is in, which the
            // part before may have begun already.
            const qsizetype skip = !runColors.empty() && runColors.back() == r.colors.front();
            runStarts.insert(runStarts.end(), r.starts.begin() + skip, r.starts.end());
            runColors.insert(runColors.end(), r.colors.begin() + skip, r.colors.end());
        }
    }

    // The first piece from fromPiece on whose nearest table step is entry or
    // later: estimated, then settled with the same rounding tableIndex uses.
    qsizetype firstAtEntry(qsizetype entry, qsizetype fromPiece) const {
        const double at = (double(entry) - 0.5) / kTableSteps * double(span);
        qsizetype hi = qsizetype(std::ceil((at + double(offset)) / double(scale)));
        hi = std::clamp(hi, fromPiece, end);
        while (hi > fromPiece && tableIndex(hi - 1) >= entry)
            --hi;
        while (hi < end && tableIndex(hi) < entry)
            ++hi;
        return hi;
    }

    void coordsAt(double u, double v[3]) const {
        for (int k = 0; k < 3; ++k)
            v[k] = from[k] + (to[k] - from[k]) * u;
    }

    Sample sampleAt(ColorSpace space, double u, Exact exact = Exact::Wanted) const {
        double v[3];
        coordsAt(u, v);
        return sampleOf(space, v, exact);
    }

    // srgb: sampleAt's exact colour alone, without the rounding. A grey has
    // three equal channels and takes one power for them all.
    Oklab srgbExactAt(double u) const {
        double v[3];
        coordsAt(u, v);
        const Rgb c = srgbOf(v);
        const double r = SrgbToLinear(c.r);
        const double g = c.g == c.r ? r : SrgbToLinear(c.g);
        const double b = c.b == c.g ? g : c.b == c.r ? r : SrgbToLinear(c.b);
        return LinearRgbToOklab({r, g, b});
    }
};

GradientSampler::GradientSampler(const GradientSampler&) = default;
GradientSampler::GradientSampler(GradientSampler&&) noexcept = default;
GradientSampler& GradientSampler::operator=(const GradientSampler&) = default;
GradientSampler& GradientSampler::operator=(GradientSampler&&) noexcept = default;
GradientSampler::~GradientSampler() = default;

GradientSampler::GradientSampler(const Gradient& gradient, qsizetype n)
    : m_space(gradient.space), m_count(std::max<qsizetype>(n, 0)) {
    const QList<GradientStop>& stops = gradient.stops;
    if (stops.isEmpty()) {
        m_firstExact = m_lastExact = OklabOf(m_firstColor);
        m_firstPiece = m_lastPiece = m_count;
        return;
    }
    m_firstColor = RgbColor(RedOf(stops.front().color), GreenOf(stops.front().color),
                            BlueOf(stops.front().color));
    m_lastColor = RgbColor(RedOf(stops.back().color), GreenOf(stops.back().color),
                           BlueOf(stops.back().color));
    m_firstExact = OklabOf(m_firstColor);
    m_lastExact = OklabOf(m_lastColor);

    const PieceLayout layout = LayOutPieces(stops, m_count);
    m_firstPiece = layout.firstPiece;
    m_lastPiece = layout.lastPiece;
    for (const PieceSegment& piece : layout.segments) {
        const qsizetype k = piece.stop;
        Segment s;
        static_cast<PieceSegment&>(s) = piece;
        const ColorValue from = stops[k].color, to = stops[k + 1].color;
        if (m_space == ColorSpace::Srgb) {
            const int begins[3] = {RedOf(from), GreenOf(from), BlueOf(from)};
            const int ends[3] = {RedOf(to), GreenOf(to), BlueOf(to)};
            for (int c = 0; c < 3; ++c) {
                s.first[c] = begins[c];
                s.delta[c] = ends[c] - begins[c];
                s.from[c] = begins[c];
                s.to[c] = ends[c];
            }
        } else {
            const SegmentEnds ends = SegmentEndsOf(from, to, m_space, gradient.hue);
            std::copy(std::begin(ends.from), std::end(ends.from), s.from);
            std::copy(std::begin(ends.to), std::end(ends.to), s.to);
            const qsizetype pieces = s.end - s.begin;
            s.perPiece = pieces <= kTableSteps + 1;
            if (s.perPiece) {
                const qsizetype entries = pieces;
                s.table.resize(std::size_t(entries));
                for (qsizetype j = 0; j < entries; ++j)
                    s.table[std::size_t(j)] = s.sampleAt(m_space, s.fractionAt(s.begin + j));
                s.runEnd.resize(std::size_t(entries));
                s.runEnd.back() = entries;
                for (qsizetype j = entries - 2; j >= 0; --j) {
                    const std::size_t at = std::size_t(j);
                    s.runEnd[at] =
                        s.table[at + 1].color != s.table[at].color ? j + 1 : s.runEnd[at + 1];
                }
            } else {
                s.steps = std::make_shared<Segment::Steps>();
                s.findRuns(m_space);
            }
        }
        m_segments.push_back(std::move(s));
    }
}

const GradientSampler::Segment* GradientSampler::segmentOf(qsizetype i) const {
    if (i < m_firstPiece || i >= m_lastPiece)
        return nullptr;
    // Segments are few and in order; the last one that begins at or before i.
    const auto it =
        std::upper_bound(m_segments.begin(), m_segments.end(), i,
                         [](qsizetype piece, const Segment& s) { return piece < s.begin; });
    return it == m_segments.begin() ? nullptr : &*(it - 1);
}

void GradientSampler::fillCache(qsizetype i) const {
    m_cacheLo = i;
    if (i < 0 || i >= m_count) {
        m_cacheHi = i + 1;
        m_cacheColor = i < 0 ? m_firstColor : m_lastColor;
        return;
    }
    if (i < m_firstPiece) {
        m_cacheHi = m_firstPiece;
        m_cacheColor = m_firstColor;
        return;
    }
    const Segment* s = segmentOf(i);
    if (!s) {
        m_cacheHi = m_count;
        m_cacheColor = m_lastColor;
        return;
    }
    if (m_space == ColorSpace::Srgb) {
        // Channel c is first + trunc(delta * u), u = numerator / span; it
        // next changes where the quotient does.
        const Int128 numerator = s->numeratorAt(i);
        Int128 next = s->end;
        int value[3];
        for (int c = 0; c < 3; ++c) {
            const Int128 magnitude = s->delta[c] < 0 ? -s->delta[c] : s->delta[c];
            const Int128 quotient = magnitude * numerator / s->span;
            value[c] = s->first[c] + (s->delta[c] < 0 ? -int(quotient) : int(quotient));
            if (magnitude != 0) {
                const Int128 nextNumerator = ceilDiv((quotient + 1) * s->span, magnitude);
                next = std::min(next, ceilDiv(nextNumerator + s->offset, s->scale));
            }
        }
        m_cacheHi = qsizetype(next);
        m_cacheColor = RgbColor(value[0], value[1], value[2]);
        return;
    }
    if (s->perPiece) {
        const qsizetype j = s->tableIndex(i);
        m_cacheColor = s->table[std::size_t(j)].color;
        m_cacheHi = s->begin + s->runEnd[std::size_t(j)];
        return;
    }
    const std::size_t run = std::size_t(
        std::upper_bound(s->runStarts.begin(), s->runStarts.end(), i) - s->runStarts.begin() - 1);
    m_cacheColor = s->runColors[run];
    m_cacheHi = run + 1 < s->runStarts.size() ? s->runStarts[run + 1] : s->end;
}

qsizetype GradientSampler::sameColorUntil(qsizetype i) const {
    if (!(i >= m_cacheLo && i < m_cacheHi))
        fillCache(i);
    return std::min(m_cacheHi, std::max(m_count, i + 1));
}

qsizetype GradientSampler::sameExactUntil(qsizetype i) const {
    if (i < m_firstPiece)
        return m_firstPiece;
    const Segment* s = segmentOf(i);
    if (!s)
        return std::max(m_count, i + 1);
    if (m_space == ColorSpace::Srgb || s->perPiece)
        return i + 1;
    const qsizetype next = s->tableIndex(i) + 1;
    return next > kTableSteps ? s->end : s->firstAtEntry(next, i + 1);
}

qsizetype GradientSampler::smoothUntil(qsizetype i) const {
    if (i < m_firstPiece)
        return m_firstPiece;
    const Segment* s = segmentOf(i);
    return s ? s->end : std::max(m_count, i + 1);
}

Oklab GradientSampler::exactAt(qsizetype i) const {
    if (i < m_firstPiece)
        return m_firstExact;
    const Segment* s = segmentOf(i);
    if (!s)
        return m_lastExact;
    if (m_space == ColorSpace::Srgb)
        return s->srgbExactAt(s->fractionAt(i));
    if (s->perPiece)
        return s->table[std::size_t(s->tableIndex(i))].exact;
    Segment::Steps& steps = *s->steps;
    std::call_once(steps.made, [&] {
        steps.exact.resize(std::size_t(kTableSteps + 1));
        for (qsizetype j = 0; j <= kTableSteps; ++j)
            steps.exact[std::size_t(j)] = s->sampleAt(m_space, double(j) / kTableSteps).exact;
    });
    return steps.exact[std::size_t(s->tableIndex(i))];
}

SpaceCoords SpaceCoordsOf(ColorValue color, ColorSpace space) {
    const Coords c = coordsOf(color, space);
    SpaceCoords s;
    std::copy(std::begin(c.v), std::end(c.v), s.v);
    s.hueMissing = c.hueMissing;
    return s;
}

int HueIndexOf(ColorSpace space) {
    return hueIndex(space);
}

ColorValue ColorAtCoords(ColorSpace space, const double v[3]) {
    return sampleOf(space, v, Exact::Unwanted).color;
}

namespace {

// The coordinates at fraction u of the way between two stops.
void segmentCoords(ColorValue from, ColorValue to, ColorSpace space, HueDirection hue, double u,
                   double v[3]) {
    const SegmentEnds ends = SegmentEndsOf(from, to, space, hue);
    for (int k = 0; k < 3; ++k)
        v[k] = ends.from[k] + (ends.to[k] - ends.from[k]) * u;
}

} // namespace

SegmentEnds SegmentEndsOf(ColorValue from, ColorValue to, ColorSpace space, HueDirection hue) {
    Coords a = coordsOf(from, space), b = coordsOf(to, space);
    if (HasHue(space)) {
        const int h = hueIndex(space);
        fixHues(a.v[h], a.hueMissing, b.v[h], b.hueMissing, hue);
    }
    SegmentEnds ends;
    std::copy(std::begin(a.v), std::end(a.v), ends.from);
    std::copy(std::begin(b.v), std::end(b.v), ends.to);
    return ends;
}

ColorValue SegmentColorAt(ColorValue from, ColorValue to, ColorSpace space, HueDirection hue,
                          double u) {
    double v[3];
    segmentCoords(from, to, space, hue, u, v);
    return ColorAtCoords(space, v);
}

Rgb SegmentExactAt(ColorValue from, ColorValue to, ColorSpace space, HueDirection hue, double u) {
    double v[3];
    segmentCoords(from, to, space, hue, u, v);
    if (space == ColorSpace::Srgb)
        return srgbOf(v);
    return OklabToSrgb(sampleOf(space, v, Exact::Wanted).exact);
}

} // namespace huestrand
