// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fitting/OpenEndsFit.h"

#include "gradient/GradientPositions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace huestrand {
namespace {

__extension__ typedef __int128 Int128;

// Evenly spread stops are looked for up to this many.
constexpr int kMostStops = 8;
// Pieces the search for evenly spread stops may colour over all spreads,
// so that colours no stops give cost a bounded time.
constexpr qint64 kSpreadBudget = 80'000;

bool exactOn(const Gradient& g, const ColorRuns& colors) {
    return StopsFitError(g, colors) == 0;
}

// Every stop's position written, in millionths of a percent at or below the
// exact one, so that a step on a stop still opens the segment it begins.
std::vector<std::int64_t> unitsOf(const Gradient& g) {
    std::vector<std::int64_t> units;
    for (const StopPosition& p : FixStopPositions(g.stops)) {
        const Int128 scaled = Int128(p.numerator) * kPositionUnits;
        Int128 q = scaled / p.denominator;
        if (q * p.denominator > scaled)
            --q;
        units.push_back(std::int64_t(q));
    }
    return units;
}

Gradient withUnits(Gradient g, const std::vector<std::int64_t>& units) {
    for (qsizetype k = 0; k < g.stops.size(); ++k)
        g.stops[k].position = double(units[std::size_t(k)]) / 1e6;
    return g;
}

// The first of n steps at or after a position.
qsizetype firstStepAt(std::int64_t units, qsizetype n) {
    if (units <= 0)
        return 0;
    const Int128 scaled = Int128(units) * (n - 1);
    return qsizetype((scaled + kPositionUnits - 1) / kPositionUnits);
}

int channelOf(ColorValue c, int channel) {
    return channel == 0 ? RedOf(c) : channel == 1 ? GreenOf(c) : BlueOf(c);
}

ColorValue withChannel(ColorValue c, int channel, int v) {
    int rgb[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
    rgb[channel] = v;
    return RgbColor(rgb[0], rgb[1], rgb[2]);
}

// Whether the gradient gives channel c of every known step in [from, to)
// its value. An srgb segment is monotonic in each channel, so the first and
// last step of each run decide.
bool channelFits(const Gradient& g, const ColorRuns& colors, int channel, qsizetype from,
                 qsizetype to) {
    const GradientSampler sampler(g, colors.steps());
    qsizetype at = 0;
    for (const StepRun& run : colors.runs()) {
        const qsizetype lo = std::max(at, from), hi = std::min(at + run.count, to);
        at += run.count;
        if (at <= from || !run.known || lo >= hi)
            continue;
        const int want = channelOf(run.color, channel);
        if (channelOf(sampler.colorAt(lo), channel) != want ||
            channelOf(sampler.colorAt(hi - 1), channel) != want)
            return false;
        if (at >= to)
            break;
    }
    return true;
}

// Stop `end` (the first or the last) recoloured so that its segment gives
// the known steps [from, to), one channel at a time, tried outwards from
// the guess.
std::optional<Gradient> solveEndColor(Gradient g, qsizetype end, ColorValue guess,
                                      const ColorRuns& colors, qsizetype from, qsizetype to) {
    g.stops[end].color = guess;
    for (int channel = 0; channel < 3; ++channel) {
        const int centre = channelOf(guess, channel);
        bool found = false;
        for (int d = 0; d < 512 && !found; ++d) {
            const int v = centre + (d % 2 ? (d + 1) / 2 : -d / 2);
            if (v < 0 || v > 255)
                continue;
            g.stops[end].color = withChannel(g.stops[end].color, channel, v);
            found = channelFits(g, colors, channel, from, to);
        }
        if (!found)
            return std::nullopt;
    }
    return g;
}

// The colour a straight line through a and b (at steps ia and ib) has at step i.
ColorValue extrapolated(ColorValue a, qsizetype ia, ColorValue b, qsizetype ib, qsizetype i) {
    const double w = ib == ia ? 0 : double(i - ia) / double(ib - ia);
    const auto at = [w](int x, int y) {
        return std::clamp(int(std::lround(x + (y - x) * w)), 0, 255);
    };
    return RgbColor(at(RedOf(a), RedOf(b)), at(GreenOf(a), GreenOf(b)), at(BlueOf(a), BlueOf(b)));
}

// Two srgb stops at the very start and end, each shown by no step unless
// it is fixed: each channel's pair of ends that gives every known step,
// nearest the guesses.
std::optional<Gradient> solveEnds(const ColorRuns& colors, ColorValue firstGuess,
                                  ColorValue lastGuess, bool fixFirst, bool fixLast) {
    const qsizetype span = std::max<qsizetype>(colors.steps() - 1, 1);
    int ends[2][3];
    for (int channel = 0; channel < 3; ++channel) {
        const int ga = channelOf(firstGuess, channel), gb = channelOf(lastGuess, channel);
        int best = -1;
        for (int a = fixFirst ? ga : 0; a < (fixFirst ? ga + 1 : 256); ++a) {
            for (int b = fixLast ? gb : 0; b < (fixLast ? gb + 1 : 256); ++b) {
                const int distance = std::abs(a - ga) + std::abs(b - gb);
                if (best >= 0 && distance >= best)
                    continue;
                // The srgb rule: a + trunc((b - a) * i / (n - 1)).
                const auto at = [&](qsizetype i) {
                    const int q = int(Int128(std::abs(b - a)) * i / span);
                    return b < a ? a - q : a + q;
                };
                bool fits = true;
                qsizetype i = 0;
                for (const StepRun& run : colors.runs()) {
                    const int want = channelOf(run.color, channel);
                    if (run.known && (at(i) != want || at(i + run.count - 1) != want)) {
                        fits = false;
                        break;
                    }
                    i += run.count;
                }
                if (fits) {
                    best = distance;
                    ends[0][channel] = a;
                    ends[1][channel] = b;
                }
            }
        }
        if (best < 0)
            return std::nullopt;
    }
    Gradient g;
    g.stops = {GradientStop{RgbColor(ends[0][0], ends[0][1], ends[0][2]), std::nullopt},
               GradientStop{RgbColor(ends[1][0], ends[1][1], ends[1][2]), std::nullopt}};
    return g;
}

// The known colour of each step, looked up by run.
class StepColors {
public:
    explicit StepColors(const ColorRuns& colors) : m_runs(colors.runs()) {
        qsizetype at = 0;
        for (const StepRun& r : m_runs) {
            m_starts.push_back(at);
            at += r.count;
        }
    }
    const StepRun& at(qsizetype i) const { return m_runs[runOf(i)]; }
    // The first known step in [from, end), else end.
    qsizetype nextKnown(qsizetype from, qsizetype end) const {
        for (std::size_t r = runOf(from); from < end && r < m_runs.size(); ++r) {
            if (m_runs[r].known)
                return from;
            from = m_starts[r] + m_runs[r].count;
        }
        return end;
    }
    // The last known step in [begin, end), else begin - 1.
    qsizetype lastKnown(qsizetype begin, qsizetype end) const {
        for (qsizetype i = end - 1; i >= begin;) {
            const std::size_t r = runOf(i);
            if (m_runs[r].known)
                return i;
            i = m_starts[r] - 1;
        }
        return begin - 1;
    }

private:
    std::size_t runOf(qsizetype i) const {
        return std::size_t(std::upper_bound(m_starts.begin(), m_starts.end(), i) -
                           m_starts.begin() - 1);
    }

    const std::vector<StepRun>& m_runs;
    std::vector<qsizetype> m_starts;
};

// The millionth of a percent at or below step k of n.
double positionOf(qsizetype k, qsizetype n) {
    return double(Int128(k) * kPositionUnits / Int128(n - 1)) / 1e6;
}

// ---- Evenly spread stops in every space, their ends shown by no step ----

struct Interpolation {
    ColorSpace space;
    HueDirection hue;
};

// srgb first, then the others, each hue direction of a space with a hue.
std::vector<Interpolation> everyInterpolation() {
    std::vector<Interpolation> all;
    for (const ColorSpace space : {ColorSpace::Srgb, ColorSpace::SrgbLinear, ColorSpace::Oklab,
                                   ColorSpace::Oklch, ColorSpace::Hsl, ColorSpace::Hsv}) {
        for (const HueDirection hue : {HueDirection::Shorter, HueDirection::Longer,
                                       HueDirection::Increasing, HueDirection::Decreasing}) {
            if (hue == HueDirection::Shorter || HasHue(space))
                all.push_back({space, hue});
        }
    }
    return all;
}

// m stops evenly spread over n steps, stop k at step k (n - 1) / (m - 1):
// piece i of segment k lies numerator / (n - 1) of the way along it.
struct Spreading {
    qsizetype n;
    int m;
    Interpolation in;

    qsizetype firstPiece(int k) const { // the first at or after stop k
        return qsizetype((Int128(k) * (n - 1) + (m - 2)) / (m - 1));
    }
    qsizetype endPiece(int segment) const { return segment == m - 2 ? n : firstPiece(segment + 1); }
    Int128 numerator(qsizetype i, int k) const { return Int128(i) * (m - 1) - Int128(k) * (n - 1); }
    double fraction(qsizetype i, int k) const { return double(numerator(i, k)) / double(n - 1); }
    // A stop on a step: its index, else -1.
    qsizetype stepOf(int k) const {
        const Int128 at = Int128(k) * (n - 1);
        return at % (m - 1) == 0 ? qsizetype(at / (m - 1)) : -1;
    }

    ColorValue colorAt(qsizetype i, int k, ColorValue from, ColorValue to) const {
        if (in.space != ColorSpace::Srgb)
            return SegmentColorAt(from, to, in.space, in.hue, fraction(i, k));
        const Int128 num = numerator(i, k);
        int v[3];
        for (int c = 0; c < 3; ++c) {
            const int a = channelOf(from, c), delta = channelOf(to, c) - a;
            const int q = int(Int128(std::abs(delta)) * num / (n - 1));
            v[c] = a + (delta < 0 ? -q : q);
        }
        return RgbColor(v[0], v[1], v[2]);
    }
};

// How far the pieces a stop's colour gives lie from their own: the wrong
// ones, and how far past its rounding each channel is (in srgb, whose rule
// truncates, the squared distance of each wrong piece), so that a search
// sees a colour come nearer while the pieces still round the same.
struct Miss {
    qsizetype wrong = 0;
    double excess = 0;
    bool operator<(const Miss& o) const {
        return excess < o.excess || (excess == o.excess && wrong < o.wrong);
    }
    Miss operator+(const Miss& o) const { return {wrong + o.wrong, excess + o.excess}; }
};

void addPiece(Miss& miss, const Spreading& s, qsizetype i, int k, ColorValue from, ColorValue to,
              ColorValue want) {
    if (s.in.space == ColorSpace::Srgb) {
        const ColorValue got = s.colorAt(i, k, from, to);
        if (got != want) {
            ++miss.wrong;
            for (int c = 0; c < 3; ++c)
                miss.excess += std::pow(channelOf(got, c) - channelOf(want, c), 2);
        }
        return;
    }
    const Rgb f = SegmentExactAt(from, to, s.in.space, s.in.hue, s.fraction(i, k));
    const double got[3] = {f.r, f.g, f.b};
    double excess = 0;
    for (int c = 0; c < 3; ++c) {
        const double off = std::abs(std::clamp(got[c] * 255, 0.0, 255.0) - channelOf(want, c));
        if (off > 0.5)
            excess += (off - 0.5) * (off - 0.5);
    }
    miss.excess += excess;
    // Where it looks right, or near a tie of the rounding, the sampler's own
    // colour decides: the exact one went through OKLab and back.
    constexpr double kTie = 1e-4;
    if (excess > kTie || s.colorAt(i, k, from, to) != want)
        ++miss.wrong;
}

// Known pieces of [begin, end) that tell most about the stops at its ends:
// the nearest to each, then a few spread between.
std::vector<qsizetype> telling(const StepColors& steps, qsizetype begin, qsizetype end) {
    constexpr int kNearest = 8, kSpread = 8;
    std::vector<qsizetype> out;
    qsizetype i = steps.nextKnown(begin, end);
    for (int c = 0; c < kNearest && i < end; ++c, i = steps.nextKnown(i + 1, end))
        out.push_back(i);
    i = steps.lastKnown(begin, end);
    for (int c = 0; c < kNearest && i >= begin; ++c, i = steps.lastKnown(begin, i))
        out.push_back(i);
    for (int j = 1; j <= kSpread; ++j) {
        const qsizetype at = steps.nextKnown(begin + (end - begin) * j / (kSpread + 1), end);
        if (at < end)
            out.push_back(at);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The colours that a straight line through the pieces of segment k, in
// the space's coordinates, has at its two stops, through a stop's own
// colour where it is given; pieces gamut mapping moved are left out while
// two others remain.
std::optional<std::pair<ColorValue, ColorValue>>
lineEnds(const Spreading& s, const StepColors& steps, const std::vector<qsizetype>& pieces, int k,
         std::optional<ColorValue> from, std::optional<ColorValue> to) {
    const ColorSpace space = s.in.space;
    const int hue = HasHue(space) ? HueIndexOf(space) : -1;
    struct Point {
        double u;
        SpaceCoords x;
    };
    std::vector<Point> all, inside;
    for (const qsizetype i : pieces) {
        const ColorValue c = steps.at(i).color;
        all.push_back({s.fraction(i, k), SpaceCoordsOf(c, space)});
        const bool edge = RedOf(c) % 255 == 0 || GreenOf(c) % 255 == 0 || BlueOf(c) % 255 == 0;
        if (!edge)
            inside.push_back(all.back());
    }
    const std::vector<Point>& points =
        inside.size() >= 2 && (space == ColorSpace::Oklab || space == ColorSpace::Oklch) ? inside
                                                                                         : all;
    if (points.empty())
        return std::nullopt;
    const SpaceCoords a = SpaceCoordsOf(from.value_or(ColorValue()), space);
    const SpaceCoords b = SpaceCoordsOf(to.value_or(ColorValue()), space);
    double ends[2][3];
    for (int j = 0; j < 3; ++j) {
        std::vector<std::pair<double, double>> uv;
        double previous = 0;
        bool started = false;
        if (j == hue && from && !a.hueMissing) {
            previous = a.v[j];
            started = true;
        }
        for (const Point& p : points) {
            if (j == hue && p.x.hueMissing)
                continue;
            double v = p.x.v[j];
            if (j == hue && started)
                v += 360 * std::round((previous - v) / 360);
            previous = v;
            started = true;
            uv.emplace_back(p.u, v);
        }
        const auto held = [&](const std::optional<ColorValue>& given, const SpaceCoords& x) {
            return given && !(j == hue && x.hueMissing);
        };
        double lo = 0, hi = 0; // the line's values at u = 0 and 1
        if (uv.empty()) {
            lo = hi = held(from, a) ? a.v[j] : held(to, b) ? b.v[j] : 0;
        } else if (held(from, a)) {
            double su = 0, sv = 0;
            for (const auto& [u, v] : uv) {
                su += u * u;
                sv += u * (v - a.v[j]);
            }
            lo = a.v[j];
            hi = lo + (su > 0 ? sv / su : 0);
        } else if (held(to, b)) {
            double bv = b.v[j];
            if (j == hue)
                bv += 360 * std::round((uv.back().second - bv) / 360);
            double sw = 0, sv = 0;
            for (const auto& [u, v] : uv) {
                sw += (1 - u) * (1 - u);
                sv += (1 - u) * (v - bv);
            }
            hi = bv;
            lo = hi + (sw > 0 ? sv / sw : 0);
        } else {
            double mu = 0, mv = 0;
            for (const auto& [u, v] : uv) {
                mu += u;
                mv += v;
            }
            mu /= double(uv.size());
            mv /= double(uv.size());
            double suu = 0, suv = 0;
            for (const auto& [u, v] : uv) {
                suu += (u - mu) * (u - mu);
                suv += (u - mu) * (v - mv);
            }
            const double slope = suu > 1e-12 ? suv / suu : 0;
            lo = mv - slope * mu;
            hi = lo + slope;
        }
        ends[0][j] = lo;
        ends[1][j] = hi;
    }
    std::pair<ColorValue, ColorValue> out;
    for (int e = 0; e < 2; ++e) {
        double* v = ends[e];
        if (hue >= 0)
            v[hue] = std::fmod(std::fmod(v[hue], 360) + 360, 360);
        for (int j = 0; j < 3; ++j) {
            if (j == hue || space == ColorSpace::Oklab)
                continue;
            const double top = space == ColorSpace::Srgb              ? 255
                               : space == ColorSpace::Oklch && j == 1 ? 0.5
                                                                      : 1;
            v[j] = std::clamp(v[j], 0.0, top);
        }
        (e == 0 ? out.first : out.second) = ColorAtCoords(space, v);
    }
    return out;
}

// The colour near `start` whose pieces come nearest theirs: strides along
// the channels, halving down to one, then among all neighbours.
ColorValue climbTo(ColorValue start, Miss& best, const std::function<Miss(ColorValue)>& cost,
                   int stride) {
    ColorValue at = start;
    const auto moveBy = [&](int step, bool diagonal) {
        ColorValue next = at;
        Miss nextMiss = best;
        for (int d = 0; d < 27; ++d) {
            const int dv[3] = {d % 3 - 1, d / 3 % 3 - 1, d / 9 - 1};
            const int moves = std::abs(dv[0]) + std::abs(dv[1]) + std::abs(dv[2]);
            if (moves == 0 || (!diagonal && moves != 1))
                continue;
            int v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(channelOf(at, c) + dv[c] * step, 0, 255);
            const ColorValue c = RgbColor(v[0], v[1], v[2]);
            if (c == at)
                continue;
            if (const Miss miss = cost(c); miss < nextMiss) {
                next = c;
                nextMiss = miss;
            }
        }
        const bool moved = next != at;
        at = next;
        best = nextMiss;
        return moved;
    };
    for (int step = stride; step >= 1; step /= 2) {
        for (int round = 0; round < 8 && best.wrong > 0 && moveBy(step, false); ++round) {
        }
    }
    for (int round = 0; round < 3 && best.wrong > 0 && stride > 0 && moveBy(1, true); ++round) {
    }
    return at;
}

// Adds known pieces the gradient gets wrong, a few, to the pieces tried of
// their segments; false when it gets none wrong.
bool addWrongPieces(const Gradient& g, const ColorRuns& colors, const Spreading& s,
                    std::vector<std::vector<qsizetype>>& pieces) {
    constexpr int kMost = 8;
    const GradientSampler sampler(g, colors.steps());
    int added = 0;
    qsizetype at = 0;
    for (const StepRun& run : colors.runs()) {
        for (qsizetype i = at; run.known && i < at + run.count && added < kMost;
             i = sampler.sameColorUntil(i)) {
            if (sampler.colorAt(i) == run.color)
                continue;
            const int k = int(std::min<Int128>(Int128(i) * (s.m - 1) / (s.n - 1), s.m - 2));
            std::vector<qsizetype>& segment = pieces[std::size_t(k)];
            segment.insert(std::upper_bound(segment.begin(), segment.end(), i), i);
            ++added;
        }
        at += run.count;
    }
    return added > 0;
}

// m evenly spread stops in the interpolation: those on a known step take
// its colour; the others, the end ones on steps no colour shows among them,
// are found together, each from the line its segments' pieces lie on, then
// moved in turn until every piece tried comes out right. The gradient when
// it then gives every known step its colour.
struct Effort {
    int sweeps;
    int stride; // the first of each climb
    bool pairs; // neighbouring hidden stops moved together too
};
constexpr Effort kQuick{1, 0, false}, kWide{6, 16, true};

ColorValue shifted(ColorValue c, const int by[3]) {
    int v[3];
    for (int j = 0; j < 3; ++j)
        v[j] = std::clamp(channelOf(c, j) + by[j], 0, 255);
    return RgbColor(v[0], v[1], v[2]);
}

std::optional<Gradient> openSpread(const ColorRuns& colors, const StepColors& steps, int m,
                                   Interpolation in, Effort effort, qint64& budget,
                                   double* near = nullptr) {
    const qsizetype n = colors.steps();
    const Spreading s{n, m, in};
    std::vector<std::vector<qsizetype>> pieces(std::size_t(m - 1));
    for (int k = 0; k + 1 < m; ++k)
        pieces[std::size_t(k)] = telling(steps, s.firstPiece(k), s.endPiece(k));
    const std::size_t stops = std::size_t(m);
    std::vector<ColorValue> color(stops);
    std::vector<bool> fixed(stops), set(stops);
    for (int k = 0; k < m; ++k) {
        const qsizetype at = s.stepOf(k);
        if (at >= 0 && steps.at(at).known) {
            color[std::size_t(k)] = steps.at(at).color;
            fixed[std::size_t(k)] = true;
        }
    }
    set = fixed;
    const auto segmentMiss = [&](int k, ColorValue from, ColorValue to, Miss& miss) {
        budget -= qint64(pieces[std::size_t(k)].size());
        for (const qsizetype i : pieces[std::size_t(k)])
            addPiece(miss, s, i, k, from, to, steps.at(i).color);
    };
    const auto stopMiss = [&](int k, ColorValue c) {
        Miss miss;
        if (k > 0 && set[std::size_t(k - 1)])
            segmentMiss(k - 1, color[std::size_t(k - 1)], c, miss);
        if (k + 1 < m && set[std::size_t(k + 1)])
            segmentMiss(k, c, color[std::size_t(k + 1)], miss);
        return miss;
    };
    // Segments between two known stops decide at once.
    for (int k = 0; k + 1 < m; ++k) {
        Miss miss;
        if (fixed[std::size_t(k)] && fixed[std::size_t(k + 1)] &&
            (segmentMiss(k, color[std::size_t(k)], color[std::size_t(k + 1)], miss), miss.wrong))
            return std::nullopt;
    }
    std::vector<int> hidden;
    for (int k = 0; k < m; ++k) {
        if (!fixed[std::size_t(k)])
            hidden.push_back(k);
    }
    // The colours stop k's segments' lines give it, from the stops beside.
    const auto guessesFor = [&](int k, bool anyway) {
        std::vector<ColorValue> out;
        const auto known = [&](int j) {
            return set[std::size_t(j)] ? std::optional(color[std::size_t(j)]) : std::nullopt;
        };
        if (k > 0 && (anyway || set[std::size_t(k - 1)])) {
            if (const auto ends = lineEnds(s, steps, pieces[std::size_t(k - 1)], k - 1,
                                           known(k - 1), std::nullopt))
                out.push_back(ends->second);
        }
        if (k + 1 < m && (anyway || set[std::size_t(k + 1)])) {
            if (const auto ends =
                    lineEnds(s, steps, pieces[std::size_t(k)], k, std::nullopt, known(k + 1)))
                out.push_back(ends->first);
        }
        return out;
    };
    // First guesses: beside a known stop first, then the rest.
    for (const bool anyway : {false, false, true, true}) {
        for (const int k : hidden) {
            if (set[std::size_t(k)])
                continue;
            if (const std::vector<ColorValue> g = guessesFor(k, anyway); !g.empty()) {
                color[std::size_t(k)] = g.front();
                set[std::size_t(k)] = true;
            }
        }
    }
    for (const int k : hidden) {
        if (!set[std::size_t(k)]) {
            color[std::size_t(k)] = k > 0 ? color[std::size_t(k - 1)] : ColorValue();
            set[std::size_t(k)] = true;
        }
    }
    const auto gradient = [&] {
        Gradient g;
        g.space = in.space;
        g.hue = in.hue;
        for (const ColorValue c : color)
            g.stops.append(GradientStop{c, std::nullopt});
        return g;
    };
    for (int sweep = 0; sweep < effort.sweeps && budget > 0; ++sweep) {
        bool moved = false, right = true;
        for (const int k : hidden) {
            const std::function<Miss(ColorValue)> cost = [&](ColorValue c) {
                return stopMiss(k, c);
            };
            ColorValue best = color[std::size_t(k)];
            Miss bestMiss = cost(best);
            for (const ColorValue g : guessesFor(k, true)) {
                if (const Miss miss = cost(g); miss < bestMiss) {
                    best = g;
                    bestMiss = miss;
                }
            }
            best = climbTo(best, bestMiss, cost, sweep == 0 ? effort.stride : 4);
            moved = moved || best != color[std::size_t(k)];
            color[std::size_t(k)] = best;
            right = right && bestMiss.wrong == 0;
        }
        // Two hidden stops side by side may each be right only with the
        // other moved: an end stop and the one its segment runs to.
        for (int k = 0; effort.pairs && !right && k + 1 < m; ++k) {
            if (fixed[std::size_t(k)] || fixed[std::size_t(k + 1)])
                continue;
            ColorValue& a = color[std::size_t(k)];
            ColorValue& b = color[std::size_t(k + 1)];
            // The segments beside the pair each hang on one of them.
            const auto leftMiss = [&](ColorValue x) {
                Miss miss;
                if (k > 0)
                    segmentMiss(k - 1, color[std::size_t(k - 1)], x, miss);
                return miss;
            };
            const auto rightMiss = [&](ColorValue y) {
                Miss miss;
                if (k + 2 < m)
                    segmentMiss(k + 1, y, color[std::size_t(k + 2)], miss);
                return miss;
            };
            Miss best = leftMiss(a) + rightMiss(b);
            segmentMiss(k, a, b, best);
            // Long strides move one or both alike; the last, each its own way.
            for (int step = 4; step >= 1 && best.wrong > 0; step /= 2) {
                for (int round = 0; round < 4 && best.wrong > 0 && budget > 0; ++round) {
                    ColorValue na = a, nb = b;
                    Miss nextMiss = best;
                    ColorValue as[27], bs[27];
                    Miss byA[27], byB[27];
                    for (int d = 0; d < 27; ++d) {
                        const int dv[3] = {(d % 3 - 1) * step, (d / 3 % 3 - 1) * step,
                                           (d / 9 - 1) * step};
                        as[d] = shifted(a, dv);
                        bs[d] = shifted(b, dv);
                        byA[d] = leftMiss(as[d]);
                        byB[d] = rightMiss(bs[d]);
                    }
                    for (int d = 0; d < 27; ++d) {
                        for (int e = 0; e < 27; ++e) {
                            if ((step > 1 && e != d && e != 13 && d != 13) ||
                                (as[d] == a && bs[e] == b))
                                continue;
                            Miss miss = byA[d] + byB[e];
                            if (nextMiss < miss)
                                continue;
                            segmentMiss(k, as[d], bs[e], miss);
                            if (miss < nextMiss) {
                                na = as[d];
                                nb = bs[e];
                                nextMiss = miss;
                            }
                        }
                    }
                    if (na == a && nb == b)
                        break;
                    a = na;
                    b = nb;
                    best = nextMiss;
                    moved = true;
                }
            }
        }
        qsizetype wrongs = 0;
        for (int k = 0; k + 1 < m; ++k) {
            Miss miss;
            segmentMiss(k, color[std::size_t(k)], color[std::size_t(k + 1)], miss);
            wrongs += miss.wrong;
        }
        if (wrongs == 0) {
            const Gradient g = gradient();
            if (exactOn(g, colors))
                return g;
            // Pieces not tried came out wrong: they are tried too from now on.
            if (hidden.empty() || !addWrongPieces(g, colors, s, pieces))
                return std::nullopt;
        }
        if (near) {
            // The share of the pieces tried that come out wrong.
            qsizetype tried = 0;
            for (const std::vector<qsizetype>& segment : pieces)
                tried += qsizetype(segment.size());
            *near = tried ? double(wrongs) / double(tried) : 1;
        }
        if (!moved)
            break;
    }
    return std::nullopt;
}

// srgb stops at the shape's positions that give every known step, found
// exactly: the integer rule takes each channel apart, so channel by channel,
// stop by stop, the values stop k + 1 may take are those that some value of
// stop k reaches through every known run of their segment (a channel is
// monotonic along a segment, so the ends of each run decide). The stops not
// hidden keep the shape's colours.
std::optional<Gradient> srgbStopsThrough(const ColorRuns& colors, Gradient shape,
                                         const std::vector<bool>& hidden) {
    const qsizetype n = colors.steps();
    const std::size_t stops = std::size_t(shape.stops.size());
    if (stops < 2 || stops > std::size_t(kMostStops))
        return std::nullopt;
    shape.space = ColorSpace::Srgb;
    const PieceLayout layout = LayOutPieces(shape.stops, n);
    struct Part {
        qsizetype lo, hi; // pieces [lo, hi] of one run within one segment
        ColorValue color;
    };
    // parts[k]: the segment after stop k; the first and last of `ends`, the
    // pieces that take the first and last stop's colour.
    std::vector<std::vector<Part>> parts(stops);
    std::vector<const PieceSegment*> segmentAfter(stops);
    for (const PieceSegment& seg : layout.segments)
        segmentAfter[std::size_t(seg.stop)] = &seg;
    std::vector<Part> ends[2];
    qsizetype at = 0;
    auto seg = layout.segments.begin();
    for (const StepRun& run : colors.runs()) {
        for (qsizetype lo = at; run.known && lo < at + run.count;) {
            qsizetype hi = at + run.count;
            if (lo < layout.firstPiece) {
                hi = std::min(hi, layout.firstPiece);
                ends[0].push_back({lo, hi - 1, run.color});
            } else if (lo >= layout.lastPiece) {
                ends[1].push_back({lo, hi - 1, run.color});
            } else {
                while (seg->end <= lo)
                    ++seg;
                hi = std::min(hi, seg->end);
                parts[std::size_t(seg->stop)].push_back({lo, hi - 1, run.color});
            }
            lo = hi;
        }
        at += run.count;
    }
    // The runs nearest either stop first: they rule most values out.
    for (std::vector<Part>& segment : parts) {
        std::vector<Part> order;
        for (std::size_t a = 0, b = segment.size(); a < b; ++a) {
            order.push_back(segment[a]);
            if (a + 1 < b)
                order.push_back(segment[--b]);
        }
        segment = std::move(order);
    }
    int found[3][kMostStops];
    for (int c = 0; c < 3; ++c) {
        const auto fits = [&](std::size_t k, int a, int b) {
            const PieceSegment* s = segmentAfter[k];
            if (!s)
                return true;
            const int delta = b - a;
            const auto value = [&](qsizetype i) {
                const int q = int(Int128(std::abs(delta)) * s->numeratorAt(i) / s->span);
                return a + (delta < 0 ? -q : q);
            };
            for (const Part& p : parts[k]) {
                const int want = channelOf(p.color, c);
                if (value(p.lo) != want || value(p.hi) != want)
                    return false;
            }
            return true;
        };
        // A hidden stop's values nearest the run beside it first, so that
        // the colours found are the likeliest.
        const auto guessOf = [&](std::size_t k) {
            if (k + 1 < stops && !parts[k].empty())
                return channelOf(parts[k].front().color, c);
            if (k > 0 && !parts[k - 1].empty())
                return channelOf(
                    parts[k - 1][std::min<std::size_t>(1, parts[k - 1].size() - 1)].color, c);
            return 128;
        };
        const auto valuesOf = [&](std::size_t k) {
            std::vector<int> v;
            const int guess = guessOf(k);
            for (int d = 0; d < 512; ++d) {
                const int x = guess + (d % 2 ? (d + 1) / 2 : -d / 2);
                if (x < 0 || x > 255)
                    continue;
                if (!hidden[k] && x != channelOf(shape.stops[qsizetype(k)].color, c))
                    continue;
                // Pieces before the first stop or after the last take its colour.
                const std::vector<Part>* outside = k == 0           ? &ends[0]
                                                   : k + 1 == stops ? &ends[1]
                                                                    : nullptr;
                if (!outside || std::all_of(outside->begin(), outside->end(), [&](const Part& p) {
                        return channelOf(p.color, c) == x;
                    }))
                    v.push_back(x);
            }
            return v;
        };
        // from[k][b]: a value of stop k - 1 that leads to b.
        std::vector<std::array<int, 256>> from(stops);
        std::vector<int> reach = valuesOf(0);
        for (std::size_t k = 0; k + 1 < stops; ++k) {
            std::vector<int> next;
            for (const int b : valuesOf(k + 1)) {
                for (const int a : reach) {
                    if (fits(k, a, b)) {
                        from[k + 1][std::size_t(b)] = a;
                        next.push_back(b);
                        break;
                    }
                }
            }
            if (next.empty())
                return std::nullopt;
            reach = std::move(next);
        }
        int v = reach.front();
        for (std::size_t k = stops; k-- > 0;) {
            found[c][k] = v;
            if (k > 0)
                v = from[k][std::size_t(v)];
        }
    }
    for (std::size_t k = 0; k < stops; ++k)
        shape.stops[qsizetype(k)].color = RgbColor(found[0][k], found[1][k], found[2][k]);
    return shape;
}

// m evenly spread srgb stops that give every known step, those on a known
// step in its colour.
std::optional<Gradient> srgbOpenSpread(const ColorRuns& colors, const StepColors& steps, int m) {
    const Spreading s{colors.steps(), m, {ColorSpace::Srgb, HueDirection::Shorter}};
    Gradient shape;
    std::vector<bool> hidden;
    for (int k = 0; k < m; ++k) {
        const qsizetype i = s.stepOf(k);
        hidden.push_back(i < 0 || !steps.at(i).known);
        shape.stops.append(GradientStop{hidden.back() ? ColorValue() : steps.at(i).color, {}});
    }
    return srgbStopsThrough(colors, shape, hidden);
}

// srgb breakpoints of the fit of the ends made flat, with stops at the very
// start and end in the colours their segments tell. A breakpoint on or
// next to the first or last known step, which the flat ends need, may go,
// and the ones beside an end may lie a few steps off, pulled by the flat
// colours.
std::optional<Gradient> openBreakpoints(const ColorRuns& colors, const StepColors& steps,
                                        const Gradient& flat, qsizetype lead, qsizetype trail) {
    if (flat.space != ColorSpace::Srgb)
        return std::nullopt;
    const qsizetype n = colors.steps(), first = lead, last = n - 1 - trail;
    const std::vector<std::int64_t> units = unitsOf(flat);
    constexpr int kShifts[] = {0, -1, 1, -2, 2, -3, 3};
    for (const int drop : {3, 1, 2, 0}) { // bit 0 the first breakpoint, bit 1 the last
        std::vector<qsizetype> breaks;
        for (qsizetype k = 1; k + 1 < flat.stops.size(); ++k) {
            const qsizetype at = firstStepAt(units[std::size_t(k)], n);
            if (!((drop & 1) && lead > 0 && at <= first + 1) &&
                !((drop & 2) && trail > 0 && at >= last - 1))
                breaks.push_back(at);
        }
        for (const int early : kShifts) {
            for (const int late : kShifts) {
                if ((early && (!lead || breaks.empty())) ||
                    (late && (!trail || breaks.size() < (early ? 2 : 1))))
                    continue;
                std::vector<qsizetype> at = breaks;
                if (early)
                    at.front() += early;
                if (late)
                    at.back() += late;
                Gradient shape;
                std::vector<bool> hidden;
                const auto add = [&](qsizetype step, bool open) {
                    shape.stops.append(
                        GradientStop{open ? ColorValue() : steps.at(step).color, std::nullopt});
                    hidden.push_back(open);
                };
                add(0, lead > 0);
                bool onKnown = std::is_sorted(at.begin(), at.end());
                for (const qsizetype b : at) {
                    onKnown = onKnown && b > 0 && b < n - 1 && steps.at(b).known;
                    if (!onKnown)
                        break;
                    add(b, false);
                    shape.stops.back().position = positionOf(b, n);
                }
                if (!onKnown)
                    continue;
                add(n - 1, trail > 0);
                if (std::optional<Gradient> g = srgbStopsThrough(colors, shape, hidden);
                    g && exactOn(*g, colors)) {
                    // Positions that are the even spread anyway go unwritten.
                    Gradient plain = *g;
                    for (GradientStop& stop : plain.stops)
                        stop.position.reset();
                    return exactOn(plain, colors) ? plain : *g;
                }
            }
        }
    }
    return std::nullopt;
}

// The fewest evenly spread stops, in any space, that give the known steps.
std::optional<Gradient> fewestOpenSpread(const ColorRuns& colors, const StepColors& steps) {
    qint64 budget = kSpreadBudget;
    const std::vector<Interpolation> all = everyInterpolation();
    // A quick look at every spread, then a wide search of those that came
    // nearest.
    std::vector<std::tuple<double, int, std::size_t>> near;
    for (int m = 2; m <= kMostStops && m <= colors.steps(); ++m) {
        if (std::optional<Gradient> g = srgbOpenSpread(colors, steps, m))
            return g;
        for (std::size_t j = 1; j < all.size(); ++j) {
            double wrong = 1;
            if (std::optional<Gradient> g =
                    openSpread(colors, steps, m, all[j], kQuick, budget, &wrong))
                return g;
            near.emplace_back(wrong, m, j);
        }
    }
    std::stable_sort(near.begin(), near.end());
    constexpr std::size_t kSearched = 3;
    for (std::size_t r = 0; r < near.size() && r < kSearched; ++r) {
        const auto [wrong, m, j] = near[r];
        if (std::optional<Gradient> g = openSpread(colors, steps, m, all[j], kWide, budget))
            return g;
    }
    return std::nullopt;
}

} // namespace

StopsFit FitStopsOpenEnds(const ColorRuns& colors, bool fewest) {
    const std::vector<StepRun>& runs = colors.runs();
    const auto firstKnown =
        std::find_if(runs.begin(), runs.end(), [](const StepRun& r) { return r.known; });
    if (runs.empty() || firstKnown == runs.end() || (runs.front().known && runs.back().known))
        return FitStops(colors, fewest);
    const auto lastKnown =
        std::find_if(runs.rbegin(), runs.rend(), [](const StepRun& r) { return r.known; });
    const qsizetype n = colors.steps();
    const qsizetype lead = runs.front().known ? 0 : runs.front().count;
    const qsizetype trail = runs.back().known ? 0 : runs.back().count;

    const qsizetype first = lead, last = n - 1 - trail; // the known steps' ends
    // Two srgb stops, as the plain window writes them, where they do.
    const ColorValue firstGuess = extrapolated(firstKnown->color, first, lastKnown->color, last, 0);
    const ColorValue lastGuess =
        extrapolated(firstKnown->color, first, lastKnown->color, last, n - 1);
    if (const std::optional<Gradient> two =
            solveEnds(colors, firstGuess, lastGuess, lead == 0, trail == 0);
        two && exactOn(*two, colors))
        return {*two, true, 0};
    // More, evenly spread, as the writer spreads them: the fewest, srgb
    // where as few do.
    const StepColors steps(colors);
    if (const std::optional<Gradient> spread = fewestOpenSpread(colors, steps))
        return {*spread, true, 0};

    std::optional<StopsFit> solved;
    const auto better = [&](StopsFit fit) {
        if (solved && (!fit.exact || solved->gradient.stops.size() <= fit.gradient.stops.size()))
            fit = *solved;
        return fit;
    };

    // The ends take the colour beside them, and stops that then show no
    // colour of their own go.
    ColorRuns extended;
    extended.append(firstKnown->color, lead);
    for (std::size_t r = lead ? 1 : 0; r < runs.size() - (trail ? 1 : 0); ++r) {
        if (runs[r].known)
            extended.append(runs[r].color, runs[r].count);
        else
            extended.appendUnknown(runs[r].count);
    }
    extended.append(lastKnown->color, trail);
    const StopsFit flat = FitStops(extended, fewest);
    if (std::optional<Gradient> open = openBreakpoints(colors, steps, flat.gradient, lead, trail);
        open && (!solved || open->stops.size() < solved->gradient.stops.size()))
        solved = StopsFit{*open, true, 0};
    if (!flat.exact)
        return better({flat.gradient, false, StopsFitError(flat.gradient, colors)});

    std::vector<std::int64_t> units = unitsOf(flat.gradient);
    Gradient g = withUnits(flat.gradient, units);
    if (!exactOn(g, colors))
        return better(flat);
    while (g.stops.size() > 2 && g.stops[0].color == g.stops[1].color &&
           firstStepAt(units[1], n) <= first) {
        g.stops.removeFirst();
        units.erase(units.begin());
    }
    while (g.stops.size() > 2 && g.stops.back().color == g.stops[g.stops.size() - 2].color &&
           firstStepAt(units[units.size() - 2], n) <= last) {
        g.stops.removeLast();
        units.pop_back();
    }

    if (g.space == ColorSpace::Srgb) {
        // A stop at the very start or end, in a colour no step shows, may
        // stand for several: the fewest that give the steps win.
        for (qsizetype k = g.stops.size() - 1; lead > 0 && k >= 1; --k) {
            Gradient tried = g;
            tried.stops.remove(0, k);
            tried.stops.prepend(GradientStop{ColorValue(), std::nullopt});
            const qsizetype to = firstStepAt(units[std::size_t(k)], n);
            const ColorValue guess =
                extrapolated(firstKnown->color, first, g.stops[k].color, to, 0);
            if (const std::optional<Gradient> start =
                    solveEndColor(tried, 0, guess, colors, first, to);
                start && exactOn(*start, colors)) {
                g = *start;
                units.erase(units.begin(), units.begin() + k);
                units.insert(units.begin(), 0);
                break;
            }
        }
        for (qsizetype k = g.stops.size() - 1; trail > 0 && k >= 1; --k) {
            const qsizetype keep = g.stops.size() - 1 - k; // the stop before the new last
            Gradient tried = g;
            tried.stops.remove(keep + 1, k);
            tried.stops.append(GradientStop{ColorValue(), std::nullopt});
            const qsizetype from = firstStepAt(units[std::size_t(keep)], n);
            const ColorValue guess =
                extrapolated(g.stops[keep].color, from, lastKnown->color, last, n - 1);
            if (const std::optional<Gradient> end =
                    solveEndColor(tried, tried.stops.size() - 1, guess, colors, from, last + 1);
                end && exactOn(*end, colors)) {
                g = *end;
                units.erase(units.begin() + std::ptrdiff_t(keep) + 1, units.end());
                units.push_back(kPositionUnits);
                break;
            }
        }
    }
    // Positions that are the even spread anyway go unwritten.
    Gradient plain = g;
    for (GradientStop& stop : plain.stops)
        stop.position.reset();
    if (exactOn(plain, colors))
        return better({plain, true, 0});
    // An end stop at the very start or end needs no position.
    if (units.front() == 0)
        g.stops.front().position.reset();
    if (units.back() == kPositionUnits)
        g.stops.back().position.reset();
    return better({g, true, 0});
}

} // namespace huestrand
