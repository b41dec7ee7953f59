// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fitting/StopsFit.h"

#include "color/Oklab.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace huestrand {

void ColorRuns::push(StepRun run) {
    if (run.count <= 0)
        return;
    m_steps += run.count;
    if (!m_runs.empty() && m_runs.back().known == run.known &&
        (!run.known || m_runs.back().color == run.color)) {
        m_runs.back().count += run.count;
        return;
    }
    m_runs.push_back(run);
    if (m_runs.size() > kMaxColorRuns)
        thin();
}

void ColorRuns::thin() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_runs.size(); i += 2) {
        StepRun run = m_runs[i];
        if (i + 1 < m_runs.size()) {
            const StepRun& next = m_runs[i + 1];
            if (!run.known || (next.known && next.count > run.count)) {
                run.color = next.color;
                run.known = next.known;
            }
            run.count += next.count;
        }
        if (out > 0 && m_runs[out - 1].known == run.known &&
            (!run.known || m_runs[out - 1].color == run.color))
            m_runs[out - 1].count += run.count;
        else
            m_runs[out++] = run;
    }
    m_runs.resize(out);
    m_thinned = true;
}

namespace {

__extension__ typedef __int128 Int128;

// Stops worth offering for one text that only come near; past this a list
// stops being a summary.
constexpr int kMaxStops = 8;
// Stops an exact answer may have. Every pass over the number of stops (even
// spreads on and between clusters, in each space and hue direction) grows
// with it; a hand-made gradient has a handful, and past this many a list of
// colours is a palette more than a gradient.
constexpr int kMaxExactStops = 64;
// Past kMaxStops, the clusters a segment spans at the least on average: stops
// on nearly every cluster give any colours again, and say nothing of them.
constexpr qsizetype kManyStopsSpan = 4;
// A fit whose every cluster is within this of its colour looks the same.
constexpr double kJustNoticeable = kJustNoticeableDifference;
// Breakpoints tried on each side of the worst cluster.
constexpr qsizetype kSearchRadius = 3;
// Texts up to this many coloured clusters always have their breakpoints settled.
constexpr qsizetype kSettleAlways = 20'000;

// The steps as runs, with where each run begins.
class Steps {
public:
    explicit Steps(const std::vector<StepRun>& runs) : m_runs(runs) {
        m_starts.reserve(runs.size() + 1);
        qsizetype at = 0;
        for (const StepRun& r : runs) {
            m_starts.push_back(at);
            at += r.count;
        }
        m_starts.push_back(at);
    }

    qsizetype size() const { return m_starts.back(); }
    std::size_t runCount() const { return m_runs.size(); }
    const StepRun& run(std::size_t r) const { return m_runs[r]; }
    qsizetype runStart(std::size_t r) const { return m_starts[r]; }
    qsizetype runEnd(std::size_t r) const { return m_starts[r + 1]; }
    std::size_t runOf(qsizetype i) const {
        return std::size_t(std::upper_bound(m_starts.begin(), m_starts.end() - 1, i) -
                           m_starts.begin() - 1);
    }
    bool known(qsizetype i) const { return m_runs[runOf(i)].known; }
    ColorValue color(qsizetype i) const { return m_runs[runOf(i)].color; }

    // Calls f(first, last + 1, run) for each run's part within [from, to).
    template <typename F> void forEach(qsizetype from, qsizetype to, F&& f) const {
        for (std::size_t r = runOf(from); from < to && r < m_runs.size(); ++r) {
            const qsizetype e = std::min(to, runEnd(r));
            f(from, e, m_runs[r]);
            from = e;
        }
    }

private:
    const std::vector<StepRun>& m_runs;
    std::vector<qsizetype> m_starts;
};

// The position of cluster k of n in percent, rounded down to the millionth
// the positions are counted in, so that cluster k still opens the segment the
// stop begins.
double positionOf(qsizetype k, qsizetype n) {
    const Int128 units = Int128(k) * 100'000'000 / Int128(n - 1);
    return double(units) / 1e6;
}

// The space and hue direction stops are tried in.
struct Interpolation {
    ColorSpace space = ColorSpace::Srgb;
    HueDirection hue = HueDirection::Shorter;
};

// Stops on the breakpoints [lo, hi] of the list; every position written
// when only some of them are taken.
Gradient gradientFor(const Steps& steps, const std::vector<qsizetype>& breaks, bool positions,
                     Interpolation in = {}, std::size_t lo = 0,
                     std::size_t hi = std::numeric_limits<std::size_t>::max()) {
    Gradient g;
    g.space = in.space;
    g.hue = in.hue;
    const qsizetype n = steps.size();
    hi = std::min(hi, breaks.size() - 1);
    const bool part = lo != 0 || hi + 1 != breaks.size();
    for (std::size_t j = lo; j <= hi; ++j) {
        const bool inner = part || (j != 0 && j + 1 != breaks.size());
        g.stops.append(GradientStop{
            steps.color(breaks[j]),
            inner && positions ? std::optional<double>(positionOf(breaks[j], n)) : std::nullopt});
    }
    return g;
}

int squaredRgbDistance(ColorValue a, ColorValue b) {
    const int dr = RedOf(a) - RedOf(b), dg = GreenOf(a) - GreenOf(b), db = BlueOf(a) - BlueOf(b);
    return dr * dr + dg * dg + db * db;
}

struct Fit {
    qsizetype mismatches = 0;
    qint64 squaredRgb = 0;
    double squaredDeltaE = 0;
    double maxDeltaE = 0;
    qsizetype worst = -1; // the cluster farthest off, in RGB
};

// How well the gradient gives clusters [from, to) their colours; with
// firstOnly, up to the first that it does not.
Fit fitOf(const Gradient& g, const Steps& steps, qsizetype from, qsizetype to, bool deltaE,
          bool firstOnly = false) {
    const GradientSampler sampler(g, steps.size());
    Fit fit;
    int worstDistance = 0;
    ColorValue lastWant, lastGot;
    double lastError = 0;
    steps.forEach(from, to, [&](qsizetype i, qsizetype end, const StepRun& run) {
        if (!run.known || (firstOnly && fit.mismatches > 0))
            return;
        const ColorValue want = run.color;
        while (i < end) {
            const qsizetype until = std::min(end, sampler.sameColorUntil(i));
            const ColorValue got = sampler.colorAt(i);
            if (got != want) {
                const qsizetype length = until - i;
                fit.mismatches += length;
                const int d = squaredRgbDistance(want, got);
                fit.squaredRgb += qint64(d) * length;
                if (d > worstDistance) {
                    worstDistance = d;
                    fit.worst = i;
                }
                if (deltaE) {
                    if (want != lastWant || got != lastGot) {
                        lastWant = want;
                        lastGot = got;
                        lastError = DeltaEOK(OklabOf(want), OklabOf(got));
                    }
                    fit.squaredDeltaE += lastError * lastError * double(length);
                    fit.maxDeltaE = std::max(fit.maxDeltaE, lastError);
                }
                if (firstOnly)
                    return;
            }
            i = until;
        }
    });
    return fit;
}

bool exactOn(const Gradient& g, const Steps& steps) {
    return fitOf(g, steps, 0, steps.size(), false, true).mismatches == 0;
}

// The best stop colours for the breakpoints in the least-squares sense,
// treating the srgb rule as the straight line it approximates: each cluster
// is a mix of its segment's two stops, so the stops solve a small linear
// system per channel.
std::vector<ColorValue> leastSquaresColors(const Steps& steps,
                                           const std::vector<qsizetype>& breaks) {
    const std::size_t m = breaks.size();
    std::vector<double> a(m * m, 0.0), rhs(m * 3, 0.0);
    for (std::size_t s = 0; s + 1 < m; ++s) {
        const qsizetype lo = breaks[s], hi = breaks[s + 1];
        steps.forEach(
            lo, s + 2 == m ? hi + 1 : hi, [&](qsizetype i, qsizetype end, const StepRun& run) {
                if (!run.known)
                    return;
                const ColorValue c = run.color;
                const double channel[3] = {double(RedOf(c)), double(GreenOf(c)), double(BlueOf(c))};
                for (; i < end; ++i) {
                    const double w = double(i - lo) / double(hi - lo); // share of the later stop
                    const double v[2] = {1 - w, w};
                    for (int x = 0; x < 2; ++x) {
                        for (int y = 0; y < 2; ++y)
                            a[(s + std::size_t(x)) * m + s + std::size_t(y)] += v[x] * v[y];
                        for (int k = 0; k < 3; ++k)
                            rhs[(s + std::size_t(x)) * 3 + std::size_t(k)] += v[x] * channel[k];
                    }
                }
            });
    }
    // Gaussian elimination with partial pivoting; m is at most kMaxStops.
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < m; ++r) {
            if (std::abs(a[r * m + col]) > std::abs(a[pivot * m + col]))
                pivot = r;
        }
        if (std::abs(a[pivot * m + col]) < 1e-12)
            return {};
        for (std::size_t c = 0; c < m; ++c)
            std::swap(a[col * m + c], a[pivot * m + c]);
        for (int k = 0; k < 3; ++k)
            std::swap(rhs[col * 3 + std::size_t(k)], rhs[pivot * 3 + std::size_t(k)]);
        for (std::size_t r = 0; r < m; ++r) {
            if (r == col)
                continue;
            const double f = a[r * m + col] / a[col * m + col];
            for (std::size_t c = col; c < m; ++c)
                a[r * m + c] -= f * a[col * m + c];
            for (int k = 0; k < 3; ++k)
                rhs[r * 3 + std::size_t(k)] -= f * rhs[col * 3 + std::size_t(k)];
        }
    }
    std::vector<ColorValue> stops(m);
    for (std::size_t r = 0; r < m; ++r) {
        int v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = int(
                std::lround(std::clamp(rhs[r * 3 + std::size_t(k)] / a[r * m + r], 0.0, 255.0)));
        stops[r] = RgbColor(v[0], v[1], v[2]);
    }
    return stops;
}

// Clusters wrongly coloured between the breakpoints around breakpoint j: in
// srgb from the whole gradient, which costs nothing to set up; elsewhere from
// the two segments alone, since every piece of a segment is computed.
Fit fitAround(const Steps& steps, const std::vector<qsizetype>& breaks, std::size_t j,
              Interpolation in, bool deltaE = false) {
    const Gradient g = in.space == ColorSpace::Srgb
                           ? gradientFor(steps, breaks, true, in)
                           : gradientFor(steps, breaks, true, in, j - 1, j + 1);
    return fitOf(g, steps, breaks[j - 1], breaks[j + 1] + 1, deltaE);
}

// Looking for an exact fit, fewer wrong clusters is better; looking for the
// nearest, the smaller error.
enum class Aim { Exact, Nearest };

bool betterFit(const Fit& a, const Fit& b, Aim aim) {
    if (aim == Aim::Nearest)
        return a.squaredRgb < b.squaredRgb;
    return a.mismatches < b.mismatches ||
           (a.mismatches == b.mismatches && a.squaredRgb < b.squaredRgb);
}

// A breakpoint placed while others were still missing may sit a few clusters
// off: each one moves to where its two segments fit best, until none moves.
void settle(const Steps& steps, std::vector<qsizetype>& breaks, Aim aim, Interpolation in) {
    constexpr qsizetype kReach = 8;
    for (int sweep = 0; sweep < 4; ++sweep) {
        bool moved = false;
        for (std::size_t j = 1; j + 1 < breaks.size(); ++j) {
            const qsizetype at = breaks[j];
            Fit best = fitAround(steps, breaks, j, in);
            qsizetype bestAt = at;
            for (qsizetype c = std::max(breaks[j - 1] + 1, at - kReach);
                 c <= std::min(breaks[j + 1] - 1, at + kReach); ++c) {
                if (c == at || !steps.known(c))
                    continue;
                breaks[j] = c;
                const Fit f = fitAround(steps, breaks, j, in);
                if (betterFit(f, best, aim)) {
                    best = f;
                    bestAt = c;
                }
            }
            breaks[j] = bestAt;
            moved = moved || bestAt != at;
        }
        if (!moved)
            break;
    }
}

// Drops breakpoints whose neighbourhood comes out exact without them: one
// placed early may be made useless by those found after it.
void prune(const Steps& steps, std::vector<qsizetype>& breaks, Interpolation in) {
    for (std::size_t j = 1; j + 1 < breaks.size();) {
        std::vector<qsizetype> without = breaks;
        without.erase(without.begin() + qsizetype(j));
        const Gradient g = in.space == ColorSpace::Srgb
                               ? gradientFor(steps, without, true, in)
                               : gradientFor(steps, without, true, in, j - 1, j);
        if (fitOf(g, steps, breaks[j - 1], breaks[j + 1] + 1, false, true).mismatches == 0)
            breaks = std::move(without);
        else
            ++j;
    }
}

// Breakpoints that give every colour again, of at most `most`, from the
// given ones: each segment that fails is split at its worst cluster, nudged
// to the nearby one that fits both halves best, and only the halves are
// looked at again, so that many stops cost about one pass per level of
// splitting rather than one per stop.
std::optional<std::vector<qsizetype>> splitToExact(const Steps& steps, Interpolation in,
                                                   std::vector<qsizetype> breaks,
                                                   std::size_t most) {
    // Hinted breakpoints past the bound may be pruned below it.
    const std::size_t limit = std::max(most, breaks.size());
    for (std::size_t j = 0; j + 1 < breaks.size();) {
        const qsizetype lo = breaks[j], hi = breaks[j + 1];
        const Fit fit =
            fitOf(gradientFor(steps, breaks, true, in, j, j + 1), steps, lo, hi + 1, false);
        if (fit.mismatches == 0) {
            ++j;
            continue;
        }
        if (breaks.size() >= limit || fit.worst < 0)
            return std::nullopt;
        qsizetype best = -1;
        Fit bestFit;
        for (qsizetype c = std::max(lo + 1, fit.worst - kSearchRadius);
             c <= std::min(hi - 1, fit.worst + kSearchRadius); ++c) {
            if (!steps.known(c))
                continue;
            std::vector<qsizetype> tried = breaks;
            tried.insert(tried.begin() + qsizetype(j) + 1, c);
            const Fit f = fitAround(steps, tried, j + 1, in);
            if (best < 0 || betterFit(f, bestFit, Aim::Exact)) {
                best = c;
                bestFit = f;
            }
        }
        if (best < 0)
            return std::nullopt;
        breaks.insert(breaks.begin() + qsizetype(j) + 1, best);
    }
    prune(steps, breaks, in);
    if (breaks.size() > most || !exactOn(gradientFor(steps, breaks, true, in), steps))
        return std::nullopt;
    return breaks;
}

struct Search {
    bool exact = false;
    std::vector<qsizetype> breaks; // the exact fit's, or the nearest's
    Fit fit;
};

// Breakpoints are added where the fit is worst, each nudged to the nearby
// cluster that fits its neighbourhood best, until the colours come back
// exactly or the list is long enough. The nearest on the way: the fewest
// stops within a just-noticeable difference, else the smallest total error.
// The search starts from the given breakpoints, the ends when none are.
Search search(const Steps& steps, Aim aim, Interpolation in = {},
              std::vector<qsizetype> breaks = {}, int rounds = 4 * kMaxStops) {
    const qsizetype n = steps.size();
    if (breaks.empty())
        breaks = {0, n - 1};
    Search nearest;
    bool haveNearest = false;
    for (int round = 0; round < rounds; ++round) {
        const Fit fit = fitOf(gradientFor(steps, breaks, true, in), steps, 0, n, true);
        if (fit.mismatches == 0) {
            prune(steps, breaks, in);
            return Search{true, breaks, fit};
        }
        const bool within = fit.maxDeltaE <= kJustNoticeable;
        const bool nearestWithin = haveNearest && nearest.fit.maxDeltaE <= kJustNoticeable;
        if (!haveNearest ||
            (!nearestWithin && (within || fit.squaredDeltaE < nearest.fit.squaredDeltaE))) {
            nearest = Search{false, breaks, fit};
            haveNearest = true;
        }
        if (int(breaks.size()) >= kMaxStops || fit.worst < 0)
            break;
        const qsizetype worst = fit.worst;
        const auto next = std::upper_bound(breaks.begin(), breaks.end(), worst);
        const qsizetype lo = *(next - 1), hi = *next;
        const std::size_t at = std::size_t(next - breaks.begin());
        qsizetype best = -1;
        Fit bestFit;
        for (qsizetype c = std::max(lo + 1, worst - kSearchRadius);
             c <= std::min(hi - 1, worst + kSearchRadius); ++c) {
            if (!steps.known(c))
                continue;
            std::vector<qsizetype> tried = breaks;
            tried.insert(tried.begin() + qsizetype(at), c);
            const Fit f = fitAround(steps, tried, at, in, aim == Aim::Nearest);
            if (best < 0 || betterFit(f, bestFit, aim)) {
                best = c;
                bestFit = f;
            }
        }
        if (best < 0)
            break;
        breaks.insert(breaks.begin() + qsizetype(at), best);
        // Settling costs a pass over two segments per place tried; on a long
        // text it is kept for fits already near exact.
        if (n <= kSettleAlways || (aim == Aim::Exact && fit.mismatches * 20 < n)) {
            settle(steps, breaks, aim, in);
            if (aim == Aim::Exact)
                prune(steps, breaks, in);
        }
    }
    return nearest;
}

// Every space and hue direction the stops may be written in, srgb first.
std::vector<Interpolation> interpolations() {
    std::vector<Interpolation> all{{ColorSpace::Srgb, HueDirection::Shorter}};
    for (ColorSpace space : {ColorSpace::SrgbLinear, ColorSpace::Oklab, ColorSpace::Oklch,
                             ColorSpace::Hsl, ColorSpace::Hsv}) {
        if (!HasHue(space)) {
            all.push_back({space, HueDirection::Shorter});
            continue;
        }
        for (HueDirection hue : {HueDirection::Shorter, HueDirection::Longer,
                                 HueDirection::Increasing, HueDirection::Decreasing})
            all.push_back({space, hue});
    }
    return all;
}

// ---- Where the colours say a stop lies ----------------------------------

// Along a segment some coordinate of each space changes linearly (every
// channel of srgb and srgb-linear, the lightness of oklab, oklch and hsl, the
// value of hsv), so three neighbouring clusters of one segment have a middle
// value halfway between the outer ones, within what 8-bit rounding and gamut
// mapping allow. Three that do not have a stop between the outer two.
struct Span {
    double lo = 0, hi = 0;
};

// Gamut mapping moves a colour by less than a just-noticeable difference,
// and so its lightness.
constexpr double kMappingSlack = 1.5 * kJustNoticeable;

int linearCoords(ColorValue c, ColorSpace space, Span out[3]) {
    const int channel[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
    Rgb lo, hi; // the corners of the cell the 8-bit colour rounds from
    double* const los[3] = {&lo.r, &lo.g, &lo.b};
    double* const his[3] = {&hi.r, &hi.g, &hi.b};
    for (int k = 0; k < 3; ++k) {
        *los[k] = std::max(0.0, channel[k] - 0.5) / 255;
        *his[k] = std::min(255.0, channel[k] + 0.5) / 255;
    }
    switch (space) {
    case ColorSpace::Srgb:
        for (int k = 0; k < 3; ++k)
            out[k] = {double(channel[k]), double(channel[k])};
        return 3;
    case ColorSpace::SrgbLinear:
        for (int k = 0; k < 3; ++k)
            out[k] = {SrgbToLinear(*los[k]), SrgbToLinear(*his[k])};
        return 3;
    case ColorSpace::Oklab:
    case ColorSpace::Oklch: {
        constexpr double kAny = std::numeric_limits<double>::infinity();
        const bool edge = std::any_of(std::begin(channel), std::end(channel),
                                      [](int v) { return v == 0 || v == 255; });
        if (edge) {
            // Perhaps gamut-mapped: only its lightness stays near the line.
            out[0] = {SrgbToOklab(lo).L - kMappingSlack, SrgbToOklab(hi).L + kMappingSlack};
            out[1] = out[2] = {-kAny, kAny};
            return 3;
        }
        // Within the gamut: a, b (or chroma) over the cell's corners, which
        // bound them on a cell this small.
        for (int k = 0; k < 3; ++k)
            out[k] = {kAny, -kAny};
        for (int corner = 0; corner < 8; ++corner) {
            const Oklab lab = SrgbToOklab(
                {corner & 1 ? hi.r : lo.r, corner & 2 ? hi.g : lo.g, corner & 4 ? hi.b : lo.b});
            const double v[3] = {
                lab.L, space == ColorSpace::Oklab ? lab.a : std::hypot(lab.a, lab.b), lab.b};
            for (int k = 0; k < 3; ++k)
                out[k] = {std::min(out[k].lo, v[k] - 1e-6), std::max(out[k].hi, v[k] + 1e-6)};
        }
        if (space == ColorSpace::Oklch)
            out[2] = {-kAny, kAny};
        return 3;
    }
    case ColorSpace::Hsl:
        out[0] = {(std::max({lo.r, lo.g, lo.b}) + std::min({lo.r, lo.g, lo.b})) / 2,
                  (std::max({hi.r, hi.g, hi.b}) + std::min({hi.r, hi.g, hi.b})) / 2};
        return 1;
    case ColorSpace::Hsv:
        out[0] = {std::max({lo.r, lo.g, lo.b}), std::max({hi.r, hi.g, hi.b})};
        return 1;
    }
    return 0;
}

bool oneSegment(ColorValue a, ColorValue b, ColorValue c, ColorSpace space) {
    Span sa[3], sb[3], sc[3];
    const int k = linearCoords(a, space, sa);
    linearCoords(b, space, sb);
    linearCoords(c, space, sc);
    for (int j = 0; j < k; ++j) {
        if (space == ColorSpace::Srgb) {
            // first + trunc(delta * u): the truncation moves the middle by
            // less than one either way.
            if (std::abs(sa[j].lo + sc[j].lo - 2 * sb[j].lo) > 1)
                return false;
            continue;
        }
        constexpr double kEpsilon = 1e-9;
        if (sa[j].lo + sc[j].lo > 2 * sb[j].hi + kEpsilon ||
            sa[j].hi + sc[j].hi < 2 * sb[j].lo - kEpsilon)
            return false;
    }
    return true;
}

// The clusters i whose neighbours i - 1 and i + 1 lie across a stop, in
// order, when a gradient of this space may give the colours; none when they
// need more stops than a fit has.
struct Hints {
    bool possible = true;
    qsizetype disjoint = 0; // centres two or more apart, each needing a stop of its own
    std::vector<qsizetype> centres;
};

// Whether the hints leave room for a gradient of at most `most` stops.
bool hintsAllow(const Hints& hints, int most) {
    const qsizetype inner = most - 2;
    return hints.possible && hints.disjoint <= inner &&
           qsizetype(hints.centres.size()) <= 2 * inner;
}

Hints stopHints(const Steps& steps, ColorSpace space) {
    constexpr qsizetype kInner = kMaxExactStops - 2;
    Hints hints;
    const qsizetype n = steps.size();
    qsizetype lastTried = 0, lastDisjoint = -2;
    qsizetype& disjoint = hints.disjoint;
    const auto tryCentre = [&](qsizetype i) {
        if (i < 1 || i > n - 2 || i <= lastTried)
            return;
        lastTried = i;
        if (!steps.known(i - 1) || !steps.known(i) || !steps.known(i + 1))
            return;
        if (oneSegment(steps.color(i - 1), steps.color(i), steps.color(i + 1), space))
            return;
        hints.centres.push_back(i);
        if (i >= lastDisjoint + 2) {
            ++disjoint;
            lastDisjoint = i;
        }
        // Each stop lies within at most two of them.
        if (disjoint > kInner || qsizetype(hints.centres.size()) > 2 * kInner)
            hints.possible = false;
    };
    for (std::size_t r = 1; r < steps.runCount() && hints.possible; ++r) {
        tryCentre(steps.runStart(r) - 1);
        tryCentre(steps.runStart(r));
    }
    return hints;
}

// ---- Evenly spread stops, their colours found where no cluster shows them

// Piece i of segment k (between stops k and k + 1 of m evenly spread over n
// pieces) sits at u = numerator / span of the way.
struct EvenSpread {
    qsizetype n = 0;
    int m = 0;
    Interpolation in;

    Int128 at(int k) const { return Int128(k) * (n - 1); } // stop k, times m - 1
    qsizetype firstPiece(int k) const {                    // the first at or after stop k
        return qsizetype((at(k) + (m - 2)) / (m - 1));
    }
    Int128 numerator(qsizetype i, int k) const { return Int128(i) * (m - 1) - at(k); }
    Int128 span() const { return Int128(n - 1); }

    ColorValue colorAt(qsizetype i, int k, ColorValue from, ColorValue to) const {
        const Int128 num = numerator(i, k);
        if (in.space == ColorSpace::Srgb) {
            const int a[3] = {RedOf(from), GreenOf(from), BlueOf(from)};
            const int b[3] = {RedOf(to), GreenOf(to), BlueOf(to)};
            int v[3];
            for (int c = 0; c < 3; ++c) {
                const int delta = b[c] - a[c];
                const int q = int(Int128(std::abs(delta)) * num / span());
                v[c] = a[c] + (delta < 0 ? -q : q);
            }
            return RgbColor(v[0], v[1], v[2]);
        }
        return SegmentColorAt(from, to, in.space, in.hue, double(num) / double(span()));
    }
};

// The linear coordinates of a stop's own colour, as the sampler takes them.
void stopCoords(ColorValue c, ColorSpace space, double out[3]) {
    const SpaceCoords x = SpaceCoordsOf(c, space);
    switch (space) {
    case ColorSpace::Srgb:
    case ColorSpace::SrgbLinear:
        std::copy(std::begin(x.v), std::end(x.v), out);
        return;
    case ColorSpace::Oklab:
        std::copy(std::begin(x.v), std::end(x.v), out);
        return;
    case ColorSpace::Oklch:
        out[0] = x.v[0];
        out[1] = x.v[1];
        out[2] = 0;
        return;
    case ColorSpace::Hsl:
    case ColorSpace::Hsv:
        out[0] = x.v[2];
        return;
    }
}

// Piece ranges of [begin, end) that tell most about a segment: the pieces
// nearest the ends asked for, which a wrong stop puts off most, and some
// spread over the rest. A wrong spread seldom gets past them, so that whole
// segments are read for few spreads.
struct PieceRange {
    qsizetype from = 0, to = 0;
};

std::vector<PieceRange> telltalePieces(qsizetype begin, qsizetype end, bool nearBegin,
                                       bool nearEnd) {
    constexpr qsizetype kNearest = 128, kSpread = 64;
    std::vector<PieceRange> ranges;
    if (nearBegin)
        ranges.push_back({begin, std::min(end, begin + kNearest)});
    if (nearEnd)
        ranges.push_back({std::max(begin, end - kNearest), end});
    const qsizetype length = end - begin;
    for (qsizetype j = 0; j < kSpread && length > 0; ++j) {
        const qsizetype i = begin + j * length / kSpread;
        ranges.push_back({i, i + 1});
    }
    return ranges;
}

// The colours of stop k (between clusters) that let the known clusters of
// the segments beside it lie on their straight lines in the linear
// coordinates, from each neighbour stop whose colour is known: narrowed
// piece range by piece range, one run of a colour at a time.
class StopRoom {
public:
    StopRoom(const Steps& steps, const EvenSpread& e, const std::vector<ColorValue>& colors,
             const std::vector<bool>& fixed, int k)
        : m_steps(steps), m_e(e) {
        for (Span& r : m_room)
            r = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        for (const bool fromLeft : {true, false}) {
            Side& side = m_sides[fromLeft ? 0 : 1];
            side.segment = fromLeft ? k - 1 : k;
            side.used = fixed[std::size_t(fromLeft ? k - 1 : k + 1)];
            side.begin = e.firstPiece(side.segment);
            side.end = std::min(e.firstPiece(side.segment + 1), e.n - 1);
            if (side.used)
                stopCoords(colors[std::size_t(fromLeft ? k - 1 : k + 1)], e.in.space, side.stop);
        }
    }

    // Pieces [from, to) of the segment on the left of the stop, or its right.
    void narrow(bool left, qsizetype from, qsizetype to) {
        const Side& side = m_sides[left ? 0 : 1];
        if (!side.used)
            return;
        from = std::max(from, side.begin);
        to = std::min(to, side.end);
        m_steps.forEach(from, to, [&](qsizetype i, qsizetype end, const StepRun& run) {
            if (!run.known)
                return;
            // The unknown stop's share goes one way along a run, and so does
            // each bound it puts on the stop: the run's two ends hold them.
            if (left && share(left, side, i) <= 1e-9)
                ++i;
            if (i >= end)
                return;
            Span at[3];
            m_count = linearCoords(run.color, m_e.in.space, at);
            for (const qsizetype piece : {i, end - 1}) {
                const double w = share(left, side, piece);
                for (int j = 0; j < m_count; ++j) {
                    // srgb truncates: the line lies within one either way.
                    const double slack = m_e.in.space == ColorSpace::Srgb ? 1 : 0;
                    const double rest = (1 - w) * side.stop[j];
                    m_room[j].lo = std::max(m_room[j].lo, (at[j].lo - slack - rest) / w - 1e-9);
                    m_room[j].hi = std::min(m_room[j].hi, (at[j].hi + slack - rest) / w + 1e-9);
                }
            }
        });
    }

    // The telltale pieces alone: those nearest the stop bound it most tightly.
    void narrowSampled() {
        for (const bool left : {true, false}) {
            const Side& side = m_sides[left ? 0 : 1];
            for (const PieceRange& r : telltalePieces(side.begin, side.end, !left, left))
                narrow(left, r.from, r.to);
        }
    }

    void narrowAll() {
        for (const bool left : {true, false})
            narrow(left, m_sides[left ? 0 : 1].begin, m_sides[left ? 0 : 1].end);
    }

    bool leaves() const {
        for (int j = 0; j < m_count; ++j) {
            if (m_room[j].lo > m_room[j].hi)
                return false;
        }
        return true;
    }

private:
    struct Side {
        int segment = 0;
        bool used = false;
        qsizetype begin = 0, end = 0;
        double stop[3] = {0, 0, 0};
    };

    // The unknown stop's share in piece i's colour.
    double share(bool left, const Side& side, qsizetype i) const {
        const double u = double(m_e.numerator(i, side.segment)) / double(m_e.span());
        return left ? u : 1 - u;
    }

    const Steps& m_steps;
    const EvenSpread& m_e;
    Side m_sides[2];
    Span m_room[3];
    int m_count = 0;
};

// Whether some colour of stop k (between clusters) leaves every known
// cluster beside it on its straight line: the sample first, then every run.
bool stopLeavesRoom(const Steps& steps, const EvenSpread& e, const std::vector<ColorValue>& colors,
                    const std::vector<bool>& fixed, int k) {
    StopRoom room(steps, e, colors, fixed, k);
    room.narrowSampled();
    if (!room.leaves())
        return false;
    room.narrowAll();
    return room.leaves();
}

// The known pieces of segment k nearest stop `toward` (k or k + 1) first.
std::vector<qsizetype> piecesNear(const Steps& steps, const EvenSpread& e, int k, bool towardEnd,
                                  qsizetype limit) {
    const qsizetype begin = e.firstPiece(k), end = std::min(e.firstPiece(k + 1), e.n - 1);
    std::vector<qsizetype> pieces;
    for (qsizetype j = 0; j < end - begin && qsizetype(pieces.size()) < limit; ++j) {
        const qsizetype i = towardEnd ? end - 1 - j : begin + j;
        if (steps.known(i))
            pieces.push_back(i);
    }
    return pieces;
}

struct Probe {
    qsizetype mismatches = 0;
    qint64 squaredRgb = 0;
    bool operator<(const Probe& o) const {
        return mismatches < o.mismatches ||
               (mismatches == o.mismatches && squaredRgb < o.squaredRgb);
    }
};

// How stop k's colour s fits the given pieces of the segments on either side.
Probe probe(const Steps& steps, const EvenSpread& e, const std::vector<ColorValue>& colors, int k,
            ColorValue s, const std::vector<qsizetype>& before,
            const std::vector<qsizetype>& after) {
    Probe p;
    const auto add = [&](qsizetype i, ColorValue got) {
        const ColorValue want = steps.color(i);
        if (got != want) {
            ++p.mismatches;
            p.squaredRgb += squaredRgbDistance(got, want);
        }
    };
    for (const qsizetype i : before)
        add(i, e.colorAt(i, k - 1, colors[std::size_t(k - 1)], s));
    for (const qsizetype i : after)
        add(i, e.colorAt(i, k, s, colors[std::size_t(k + 1)]));
    return p;
}

// The same probe for the wider search, smooth where rounding is not: how
// far past half a step each channel of a piece lies from its colour before
// rounding, squared and summed, so that a search sees it come nearer while
// the pieces still round the same (zero once every piece rounds right). In
// srgb, whose rule truncates, the squared distance of each wrong piece.
Probe smoothProbe(const Steps& steps, const EvenSpread& e, const std::vector<ColorValue>& colors,
                  int k, ColorValue s, const std::vector<qsizetype>& before,
                  const std::vector<qsizetype>& after) {
    if (e.in.space == ColorSpace::Srgb)
        return probe(steps, e, colors, k, s, before, after);
    bool wrong = false;
    double excess = 0;
    const auto add = [&](qsizetype i, int segment, ColorValue from, ColorValue to) {
        const Rgb f = SegmentExactAt(from, to, e.in.space, e.in.hue,
                                     double(e.numerator(i, segment)) / double(e.span()));
        const ColorValue want = steps.color(i);
        wrong = wrong || NearestColorValue(f) != want;
        const double got[3] = {f.r, f.g, f.b};
        const int target[3] = {RedOf(want), GreenOf(want), BlueOf(want)};
        for (int c = 0; c < 3; ++c) {
            const double off = std::abs(std::clamp(got[c] * 255, 0.0, 255.0) - target[c]) - 0.5;
            if (off > 0)
                excess += off * off;
        }
    };
    for (const qsizetype i : before)
        add(i, k - 1, colors[std::size_t(k - 1)], s);
    for (const qsizetype i : after)
        add(i, k, s, colors[std::size_t(k + 1)]);
    // A wrong piece at a tie of the rounding still counts as wrong.
    return Probe{wrong ? 1 : 0, qint64(std::llround(excess * 1e6)) + (wrong ? 1 : 0)};
}

// First guesses for stop k's colour: from the known piece nearest it in the
// segment on one side, the straight line in the space's coordinates from
// that side's other stop carried on to stop k (a hue either way round).
std::vector<ColorValue> guesses(const Steps& steps, const EvenSpread& e,
                                const std::vector<ColorValue>& colors, int k,
                                bool fromRight = false) {
    const ColorValue anchor = colors[std::size_t(fromRight ? k + 1 : k - 1)];
    std::vector<ColorValue> out{anchor};
    const std::vector<qsizetype> near =
        fromRight ? piecesNear(steps, e, k, false, 6) : piecesNear(steps, e, k - 1, true, 6);
    if (near.empty())
        return out;
    // Gamut mapping moves a colour off the line: the nearest colour inside.
    qsizetype from = near.front();
    const auto inside = [](ColorValue c) {
        return RedOf(c) % 255 != 0 && GreenOf(c) % 255 != 0 && BlueOf(c) % 255 != 0;
    };
    if (e.in.space == ColorSpace::Oklab || e.in.space == ColorSpace::Oklch) {
        const auto it = std::find_if(near.begin(), near.end(),
                                     [&](qsizetype i) { return inside(steps.color(i)); });
        if (it != near.end())
            from = *it;
    }
    // The share of stop k in the piece's colour.
    const double along = double(e.numerator(from, fromRight ? k : k - 1)) / double(e.span());
    const double u = fromRight ? 1 - along : along;
    if (u <= 0)
        return out;
    const ColorSpace space = e.in.space;
    const SpaceCoords a = SpaceCoordsOf(anchor, space);
    const SpaceCoords c = SpaceCoordsOf(steps.color(from), space);
    double v[3];
    for (int j = 0; j < 3; ++j)
        v[j] = a.v[j] + (c.v[j] - a.v[j]) / u;
    if (!HasHue(space)) {
        out.insert(out.begin(), ColorAtCoords(space, v));
        return out;
    }
    const int h = HueIndexOf(space);
    std::vector<ColorValue> hued;
    if (a.hueMissing || c.hueMissing) {
        v[h] = a.hueMissing ? c.v[h] : a.v[h];
        hued.push_back(ColorAtCoords(space, v));
    } else {
        double d = std::fmod(c.v[h] - a.v[h] + 540.0, 360.0) - 180.0;
        for (const double turn : {0.0, 360.0, -360.0}) {
            v[h] = std::fmod(a.v[h] + (d + turn) / u + 3600.0, 360.0);
            hued.push_back(ColorAtCoords(space, v));
        }
    }
    out.insert(out.begin(), hued.begin(), hued.end());
    return out;
}

// The colour near `start` that fits the probes best: strides along the
// channels, from firstStep halving down to one, then among all neighbours.
ColorValue climb(ColorValue start, const std::function<Probe(ColorValue)>& cost, int firstStep = 2,
                 int rounds = 4) {
    ColorValue at = start;
    Probe best = cost(at);
    const auto tryMoves = [&](int step, bool diagonal) {
        ColorValue next = at;
        Probe nextCost = best;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dg = -1; dg <= 1; ++dg) {
                for (int db = -1; db <= 1; ++db) {
                    if ((dr | dg | db) == 0 ||
                        (!diagonal && std::abs(dr) + std::abs(dg) + std::abs(db) != 1))
                        continue;
                    int v[3] = {RedOf(at) + dr * step, GreenOf(at) + dg * step,
                                BlueOf(at) + db * step};
                    // A long stride stops at the cube's face; a short one
                    // past it is no move.
                    if (step > 2) {
                        for (int& x : v)
                            x = std::clamp(x, 0, 255);
                    } else if (std::any_of(v, v + 3, [](int x) { return x < 0 || x > 255; })) {
                        continue;
                    }
                    const ColorValue c = RgbColor(v[0], v[1], v[2]);
                    if (c == at)
                        continue;
                    const Probe p = cost(c);
                    if (p < nextCost) {
                        next = c;
                        nextCost = p;
                    }
                }
            }
        }
        const bool moved = next != at;
        at = next;
        best = nextCost;
        return moved;
    };
    for (int step = firstStep; step >= 1; step /= 2) {
        for (int round = 0; round < rounds && best.mismatches > 0 && tryMoves(step, false);
             ++round) {
        }
    }
    for (int round = 0; round < 2 && best.mismatches > 0 && tryMoves(1, true); ++round) {
    }
    return at;
}

// The colours of m evenly spread stops while they are looked for: those on
// a known cluster are fixed, the others set once guessed.
struct Spread {
    int m = 0;
    Interpolation in;
    std::vector<ColorValue> colors;
    std::vector<bool> fixed, set;
    bool stuck = false;       // the wider search moved no colour in its last sweep
    bool probesRight = false; // the quick search gave every probed piece its colour
};

Gradient spreadGradient(const Spread& s) {
    Gradient g;
    g.space = s.in.space;
    g.hue = s.in.hue;
    for (const ColorValue c : s.colors)
        g.stops.append(GradientStop{c, std::nullopt});
    return g;
}

// The gradient of the spread's colours when it gives every cluster again.
std::optional<Gradient> exactSpread(const Steps& steps, const Spread& s) {
    const Gradient g = spreadGradient(s);
    if (exactOn(g, steps))
        return g;
    return std::nullopt;
}

// Texts up to this many clusters have the spreads the quick search missed
// searched wider. Its guesses miss on segments of a few pieces; a long
// text's segments have so many that they land, and the wider search's
// bounded time would go to colours no stops give.
constexpr qsizetype kWiderSearchUpTo = 20'000;

// The pieces of segment k, and its telltale ones.
PieceRange segmentPieces(const EvenSpread& e, int k) {
    return {e.firstPiece(k), std::min(e.firstPiece(k + 1), e.n - 1)};
}

std::vector<PieceRange> segmentTelltales(const EvenSpread& e, int k) {
    const PieceRange all = segmentPieces(e, k);
    return telltalePieces(all.from, all.to, true, true);
}

// Whether the known pieces of segment k within the ranges take the colours
// the stops give.
bool piecesComeBack(const Steps& steps, const EvenSpread& e, const std::vector<ColorValue>& colors,
                    int k, const std::vector<PieceRange>& ranges) {
    for (const PieceRange& r : ranges) {
        bool same = true;
        steps.forEach(r.from, r.to, [&](qsizetype i, qsizetype to, const StepRun& run) {
            for (; same && run.known && i < to; ++i)
                same = e.colorAt(i, k, colors[std::size_t(k)], colors[std::size_t(k + 1)]) ==
                       run.color;
        });
        if (!same)
            return false;
    }
    return true;
}

// Whether every segment's telltale pieces come back: checking all of them
// needs a sampler, whose making costs a walk of every segment.
bool spreadMayBeExact(const Steps& steps, const EvenSpread& e,
                      const std::vector<ColorValue>& colors) {
    for (int k = 0; k + 1 < e.m; ++k) {
        if (!piecesComeBack(steps, e, colors, k, segmentTelltales(e, k)))
            return false;
    }
    return true;
}

// m evenly spread stops in the interpolation: the colours of those that fall
// on a known cluster are that cluster's; the others are found from the
// clusters on either side, quickly. Nothing when no colours give every
// cluster again; when the quick search only missed them, the spread so far
// goes to `unsettled` for a wider one.
std::optional<Gradient> evenSpreadStops(const Steps& steps, int m, Interpolation in,
                                        std::optional<Spread>* unsettled) {
    const EvenSpread e{steps.size(), m, in};
    Spread spread{
        m, in, std::vector<ColorValue>(std::size_t(m)), std::vector<bool>(std::size_t(m)), {}};
    std::vector<ColorValue>& colors = spread.colors;
    std::vector<bool>& fixed = spread.fixed;
    for (int k = 0; k < m; ++k) {
        if (e.at(k) % (m - 1) != 0)
            continue;
        const qsizetype i = qsizetype(e.at(k) / (m - 1));
        if (steps.known(i)) {
            colors[std::size_t(k)] = steps.color(i);
            fixed[std::size_t(k)] = true;
        }
    }
    if (!fixed.front() || !fixed.back())
        return std::nullopt;
    spread.set = fixed;
    const auto missed = [&] {
        // One whose probes all came right is still worth mending.
        if (e.n <= kWiderSearchUpTo || spread.probesRight)
            *unsettled = spread;
        return std::nullopt;
    };
    // Segments between two known stops decide at once.
    for (int k = 0; k + 1 < m; ++k) {
        if (fixed[std::size_t(k)] && fixed[std::size_t(k + 1)] &&
            !(piecesComeBack(steps, e, colors, k, segmentTelltales(e, k)) &&
              piecesComeBack(steps, e, colors, k, {segmentPieces(e, k)})))
            return std::nullopt;
    }
    for (int k = 1; k + 1 < m; ++k) {
        if (!fixed[std::size_t(k)] && !stopLeavesRoom(steps, e, colors, fixed, k))
            return std::nullopt;
    }
    constexpr qsizetype kProbes = 6;
    for (int sweep = 0; sweep < 3; ++sweep) {
        spread.probesRight = true;
        for (int k = 1; k + 1 < m; ++k) {
            if (fixed[std::size_t(k)])
                continue;
            const std::vector<qsizetype> before = piecesNear(steps, e, k - 1, true, kProbes);
            // The next stop is known, or already guessed after the first sweep.
            std::vector<qsizetype> after;
            if (sweep > 0 || fixed[std::size_t(k + 1)])
                after = piecesNear(steps, e, k, false, kProbes);
            const auto cost = [&](ColorValue s) {
                return probe(steps, e, colors, k, s, before, after);
            };
            ColorValue best = colors[std::size_t(k)];
            Probe bestCost = sweep > 0 ? cost(best) : Probe{e.n, 0};
            std::vector<std::pair<Probe, ColorValue>> tries;
            for (const ColorValue guess : guesses(steps, e, colors, k))
                tries.emplace_back(cost(guess), guess);
            std::stable_sort(tries.begin(), tries.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // A guess from a known stop lands near: far off, the spread is
            // wrong, or gamut mapping threw the guess off.
            const qsizetype probes = qsizetype(before.size() + after.size());
            constexpr qint64 kNear = 3 * 4 * 4; // about four a channel
            if (sweep == 0 && fixed[std::size_t(k - 1)] && !tries.empty() &&
                tries.front().first.squaredRgb > kNear * std::max<qsizetype>(probes, 1)) {
                spread.probesRight = false;
                return missed();
            }
            if (tries.size() > 2)
                tries.resize(2);
            for (const auto& [guessCost, guess] : tries) {
                if (bestCost.mismatches == 0)
                    break;
                const ColorValue c = guessCost.mismatches == 0 ? guess : climb(guess, cost);
                const Probe p = cost(c);
                if (p < bestCost) {
                    best = c;
                    bestCost = p;
                }
            }
            colors[std::size_t(k)] = best;
            spread.probesRight = spread.probesRight && bestCost.mismatches == 0;
            spread.set[std::size_t(k)] = true;
            // Beside a known stop, clusters the quick search gives no colour
            // for rule it out.
            if (bestCost.mismatches > 0 && fixed[std::size_t(k - 1)] &&
                (sweep == 0 || fixed[std::size_t(k + 1)]))
                return missed();
        }
        if (!spreadMayBeExact(steps, e, colors))
            continue;
        if (std::optional<Gradient> g = exactSpread(steps, spread))
            return g;
    }
    return missed();
}

// The known pieces of segment k that tell most about the stop at its end
// `towardEnd` (or its start): the nearest, then a few spread over the rest.
std::vector<qsizetype> piecesTelling(const Steps& steps, const EvenSpread& e, int k,
                                     bool towardEnd) {
    constexpr qsizetype kNearest = 12, kSpread = 6;
    std::vector<qsizetype> pieces = piecesNear(steps, e, k, towardEnd, kNearest);
    const qsizetype begin = e.firstPiece(k), end = std::min(e.firstPiece(k + 1), e.n - 1);
    const qsizetype rest = end - begin - kNearest, count = std::min(rest, kSpread);
    for (qsizetype j = 0; j < count; ++j) {
        const qsizetype at = kNearest + j * rest / count;
        const qsizetype i = towardEnd ? end - 1 - at : begin + at;
        if (steps.known(i))
            pieces.push_back(i);
    }
    return pieces;
}

// Colours along each coordinate of the space through c, across its whole
// range: where gamut mapping flattens the colours a stop gives along one of
// them (the chroma of oklch), a climb in sRGB stalls short of the stop.
std::vector<ColorValue> alongCoordinates(ColorValue c, ColorSpace space) {
    constexpr int kPoints = 48;
    struct Range {
        double lo, hi;
    };
    Range ranges[3] = {{0, 1}, {0, 1}, {0, 1}};
    switch (space) {
    case ColorSpace::Srgb:
        ranges[0] = ranges[1] = ranges[2] = {0, 255};
        break;
    case ColorSpace::SrgbLinear:
        break;
    case ColorSpace::Oklab:
        ranges[1] = ranges[2] = {-0.4, 0.4};
        break;
    case ColorSpace::Oklch:
        ranges[1] = {0, 0.4};
        ranges[2] = {0, 360};
        break;
    case ColorSpace::Hsl:
    case ColorSpace::Hsv:
        ranges[0] = {0, 360};
        break;
    }
    const SpaceCoords x = SpaceCoordsOf(c, space);
    std::vector<ColorValue> out;
    for (int j = 0; j < 3; ++j) {
        double v[3] = {x.v[0], x.v[1], x.v[2]};
        for (int t = 0; t <= kPoints; ++t) {
            v[j] = ranges[j].lo + (ranges[j].hi - ranges[j].lo) * t / kPoints;
            const ColorValue on = ColorAtCoords(space, v);
            if (out.empty() || out.back() != on)
                out.push_back(on);
        }
    }
    return out;
}

// A spread whose probes all came right while clusters elsewhere in its
// segments did not: each stop beside such a segment climbs again, those
// clusters among its probes, until the spread gives every colour again or
// stops moving.
std::optional<Gradient> repairSpread(const Steps& steps, Spread& spread) {
    const EvenSpread e{steps.size(), spread.m, spread.in};
    constexpr std::size_t kWrongEach = 4;
    constexpr qsizetype kProbes = 6;
    for (int round = 0; round < 4; ++round) {
        const GradientSampler sampler(spreadGradient(spread), e.n);
        std::vector<std::vector<qsizetype>> wrong(std::size_t(spread.m - 1));
        steps.forEach(0, e.n, [&](qsizetype i, qsizetype end, const StepRun& run) {
            for (; run.known && i < end; i = std::min(end, sampler.sameColorUntil(i))) {
                if (sampler.colorAt(i) == run.color)
                    continue;
                // A cluster on a stop belongs to the segment after it.
                const int k = int(
                    std::min<Int128>(spread.m - 2, Int128(i) * (spread.m - 1) / Int128(e.n - 1)));
                if (wrong[std::size_t(k)].size() < kWrongEach)
                    wrong[std::size_t(k)].push_back(i);
            }
        });
        bool moved = false;
        for (int k = 1; k + 1 < spread.m; ++k) {
            if (spread.fixed[std::size_t(k)] ||
                (wrong[std::size_t(k - 1)].empty() && wrong[std::size_t(k)].empty()))
                continue;
            std::vector<qsizetype> before = piecesNear(steps, e, k - 1, true, kProbes);
            std::vector<qsizetype> after = piecesNear(steps, e, k, false, kProbes);
            before.insert(before.end(), wrong[std::size_t(k - 1)].begin(),
                          wrong[std::size_t(k - 1)].end());
            after.insert(after.end(), wrong[std::size_t(k)].begin(), wrong[std::size_t(k)].end());
            const auto cost = [&](ColorValue s) {
                return probe(steps, e, spread.colors, k, s, before, after);
            };
            const ColorValue at = spread.colors[std::size_t(k)];
            const ColorValue c = climb(at, cost);
            if (cost(c) < cost(at)) {
                spread.colors[std::size_t(k)] = c;
                moved = true;
            }
        }
        if (std::optional<Gradient> g = exactSpread(steps, spread))
            return g;
        if (!moved)
            break;
    }
    return std::nullopt;
}

// The eight corners of the sRGB cube: stops at the gamut's edge, which
// gamut mapping hides from guesses made from the colours beside them.
const ColorValue kGamutCorners[] = {
    RgbColor(0, 0, 0),   RgbColor(255, 255, 255), RgbColor(255, 0, 0),   RgbColor(0, 255, 0),
    RgbColor(0, 0, 255), RgbColor(255, 255, 0),   RgbColor(0, 255, 255), RgbColor(255, 0, 255)};

// Colours to start a stop's search from besides its guesses: where it is,
// the colours of the known pieces nearest it, and the gamut's corners.
void addStarts(std::vector<ColorValue>& starts, const Steps& steps,
               const std::vector<qsizetype>& near, std::optional<ColorValue> current) {
    if (current)
        starts.push_back(*current);
    if (!near.empty())
        starts.push_back(steps.color(near.front()));
    starts.insert(starts.end(), std::begin(kGamutCorners), std::end(kGamutCorners));
}

void dropRepeats(std::vector<ColorValue>& colors) {
    std::vector<ColorValue> seen;
    for (const ColorValue c : colors) {
        if (std::find(seen.begin(), seen.end(), c) == seen.end())
            seen.push_back(c);
    }
    colors = std::move(seen);
}

// Two neighbouring stops between clusters, k and k + 1, searched together:
// a piece of the segment they share fixes them only jointly, so a search
// that moves one at a time leaves it wrong whichever it moves. Pairs of
// starts first, then a climb whose moves also shift one stop while the
// other makes up for it on the shared pieces. True when the pair fits its
// three segments better than before.
bool settlePair(const Steps& steps, const EvenSpread& e, std::vector<ColorValue>& colors,
                const std::vector<bool>& set, int k, bool smooth, int width, int stride,
                qint64& budget) {
    const std::vector<qsizetype> before = piecesTelling(steps, e, k - 1, true);
    std::vector<qsizetype> between = piecesTelling(steps, e, k, false);
    for (const qsizetype i : piecesTelling(steps, e, k, true)) {
        if (std::find(between.begin(), between.end(), i) == between.end())
            between.push_back(i);
    }
    const bool nextSet = set[std::size_t(k + 2)];
    std::vector<qsizetype> after;
    if (nextSet)
        after = piecesTelling(steps, e, k + 1, false);
    std::vector<ColorValue> trial = colors;
    const auto cost = [&](ColorValue a, ColorValue b) {
        budget -= qint64(before.size() + between.size() + after.size());
        trial[std::size_t(k)] = a;
        trial[std::size_t(k + 1)] = b;
        const auto one = smooth ? smoothProbe : probe;
        const Probe left = one(steps, e, trial, k, a, before, between);
        const Probe right = one(steps, e, trial, k + 1, b, {}, after);
        return Probe{left.mismatches + right.mismatches, left.squaredRgb + right.squaredRgb};
    };
    std::vector<ColorValue> firsts = guesses(steps, e, colors, k), seconds;
    addStarts(firsts, steps, before, colors[std::size_t(k)]);
    if (nextSet)
        seconds = guesses(steps, e, colors, k + 1, true);
    addStarts(seconds, steps, after, colors[std::size_t(k + 1)]);
    dropRepeats(firsts);
    dropRepeats(seconds);
    // Each stop's starts ranked by its outer segment alone, the best few
    // then tried in pairs.
    const auto ranked = [&](std::vector<ColorValue>& starts, int stop,
                            const std::vector<qsizetype>& outer) {
        std::vector<std::pair<Probe, ColorValue>> tries;
        for (const ColorValue c : starts) {
            budget -= qint64(outer.size());
            const Probe p =
                stop == k ? (smooth ? smoothProbe : probe)(steps, e, colors, k, c, outer, {})
                          : (smooth ? smoothProbe : probe)(steps, e, colors, k + 1, c, {}, outer);
            tries.emplace_back(p, c);
        }
        std::stable_sort(tries.begin(), tries.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        starts.clear();
        for (std::size_t t = 0; t < tries.size() && int(t) < width; ++t)
            starts.push_back(tries[t].second);
    };
    ranked(firsts, k, before);
    ranked(seconds, k + 1, after);
    const Probe was = cost(colors[std::size_t(k)], colors[std::size_t(k + 1)]);
    ColorValue a = colors[std::size_t(k)], b = colors[std::size_t(k + 1)];
    Probe best = was;
    for (const ColorValue x : firsts) {
        for (const ColorValue y : seconds) {
            const Probe p = cost(x, y);
            if (p < best) {
                a = x;
                b = y;
                best = p;
            }
        }
    }
    // The share of stop k + 1 in the shared pieces, for the moves that
    // keep them where they are.
    double share = 0.5;
    if (!between.empty()) {
        double sum = 0;
        for (const qsizetype i : between)
            sum += double(e.numerator(i, k)) / double(e.span());
        share = std::clamp(sum / double(between.size()), 0.1, 0.9);
    }
    const auto moved = [](ColorValue c, int channel, int by) {
        int v[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
        v[channel] = std::clamp(v[channel] + by, 0, 255);
        return RgbColor(v[0], v[1], v[2]);
    };
    for (int step = stride; step >= 1 && best.mismatches > 0; step /= 2) {
        for (int round = 0; round < 8 && best.mismatches > 0 && budget > 0; ++round) {
            ColorValue nextA = a, nextB = b;
            Probe nextCost = best;
            const int makeUpB = int(std::lround(step * (1 - share) / share));
            const int makeUpA = int(std::lround(step * share / (1 - share)));
            std::vector<std::pair<ColorValue, ColorValue>> tries;
            for (int channel = 0; channel < 3; ++channel) {
                for (const int sign : {-1, 1}) {
                    const int d = sign * step;
                    tries.insert(tries.end(),
                                 {{moved(a, channel, d), b},
                                  {a, moved(b, channel, d)},
                                  {moved(a, channel, d), moved(b, channel, -sign * makeUpB)},
                                  {moved(a, channel, -sign * makeUpA), moved(b, channel, d)}});
                }
            }
            // Last, counting wrong pieces, a step of one in any channel of
            // each at once: the shared pieces may need the two to move in
            // different channels.
            if (step == 1 && !smooth) {
                for (int x = 0; x < 6; ++x) {
                    for (int y = 0; y < 6; ++y)
                        tries.emplace_back(moved(a, x / 2, x % 2 ? 1 : -1),
                                           moved(b, y / 2, y % 2 ? 1 : -1));
                }
            }
            for (const auto& [x, y] : tries) {
                if (x == a && y == b)
                    continue;
                const Probe p = cost(x, y);
                if (p < nextCost) {
                    nextA = x;
                    nextB = y;
                    nextCost = p;
                }
            }
            if (nextA == a && nextB == b)
                break;
            a = nextA;
            b = nextB;
            best = nextCost;
        }
    }
    if (!(best < was))
        return false;
    colors[std::size_t(k)] = a;
    colors[std::size_t(k + 1)] = b;
    return true;
}

// Segments shorter than two pieces.
bool shortSegments(qsizetype n, int m) {
    return n - 1 < 2 * qsizetype(m - 1);
}

// The wider search, for a spread the quick one missed: each stop between
// clusters in turn climbs from far off, by long strides first, from its
// guesses on both sides, from the clusters beside it and from where it was,
// against both its segments, until the colours come out exact or stop moving.
struct Effort {
    int sweeps;
    int starts;      // climbs from the best guesses
    int firstStride; // of each climb
    int looks;       // along the space's coordinates, once a climb stalls
    int pairs;       // starts of each of two neighbouring stops tried together
    int pairStride;  // of their climb together; none at a glance
};
constexpr Effort kGlance{1, 1, 32, 0, 3, 0}, kSearch{8, 3, 32, 2, 6, 32};

std::optional<Gradient> settleSpread(const Steps& steps, Spread& spread, bool smooth, Effort effort,
                                     qint64& budget) {
    const EvenSpread e{steps.size(), spread.m, spread.in};
    std::vector<ColorValue>& colors = spread.colors;
    constexpr int kRounds = 8;
    const int sweeps = effort.sweeps;
    for (int sweep = 0; sweep < sweeps && !spread.stuck && budget > 0; ++sweep) {
        bool moved = false;
        for (int k = 1; k + 1 < spread.m; ++k) {
            if (spread.fixed[std::size_t(k)])
                continue;
            const std::vector<qsizetype> before = piecesTelling(steps, e, k - 1, true);
            const bool nextSet = spread.set[std::size_t(k + 1)];
            std::vector<qsizetype> after;
            if (nextSet)
                after = piecesTelling(steps, e, k, false);
            const auto cost = [&](ColorValue s) {
                budget -= qint64(before.size() + after.size());
                return smooth ? smoothProbe(steps, e, colors, k, s, before, after)
                              : probe(steps, e, colors, k, s, before, after);
            };
            std::vector<ColorValue> starts = guesses(steps, e, colors, k);
            if (nextSet) {
                const std::vector<ColorValue> right = guesses(steps, e, colors, k, true);
                starts.insert(starts.end(), right.begin(), right.end());
            }
            addStarts(starts, steps, before,
                      spread.set[std::size_t(k)] ? std::optional(colors[std::size_t(k)])
                                                 : std::nullopt);
            if (!after.empty())
                starts.push_back(steps.color(after.front()));
            std::vector<std::pair<Probe, ColorValue>> tries;
            for (const ColorValue c : starts) {
                if (std::none_of(tries.begin(), tries.end(),
                                 [&](const auto& t) { return t.second == c; }))
                    tries.emplace_back(cost(c), c);
            }
            std::stable_sort(tries.begin(), tries.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            ColorValue best = tries.front().second;
            Probe bestCost = tries.front().first;
            for (std::size_t t = 0; t < tries.size() && int(t) < effort.starts; ++t) {
                if (bestCost.mismatches == 0)
                    break;
                const ColorValue c = climb(tries[t].second, cost, effort.firstStride, kRounds);
                const Probe p = cost(c);
                if (p < bestCost) {
                    best = c;
                    bestCost = p;
                }
            }
            // Stalled: a look along the space's coordinates, and a climb
            // from the best found there.
            for (int look = 0; look < effort.looks && bestCost.mismatches > 0; ++look) {
                ColorValue lineBest = best;
                Probe lineCost = bestCost;
                const std::vector<ColorValue> line = alongCoordinates(best, spread.in.space);
                budget -= qint64(line.size()); // each found through the gamut mapping
                for (const ColorValue c : line) {
                    const Probe p = cost(c);
                    if (p < lineCost && c != best) {
                        lineBest = c;
                        lineCost = p;
                    }
                }
                if (lineBest == best)
                    break;
                const ColorValue c = climb(lineBest, cost, 8, kRounds);
                const Probe p = cost(c);
                if (!(p < bestCost))
                    break;
                best = c;
                bestCost = p;
            }
            moved = moved || !spread.set[std::size_t(k)] || best != colors[std::size_t(k)];
            colors[std::size_t(k)] = best;
            spread.set[std::size_t(k)] = true;
        }
        // A glance leaves the pairs of short segments to the long search.
        const bool pairs = effort.pairStride > 0 || !shortSegments(e.n, spread.m);
        for (int k = 1; pairs && k + 2 < spread.m && budget > 0; ++k) {
            if (!spread.fixed[std::size_t(k)] && !spread.fixed[std::size_t(k + 1)] &&
                settlePair(steps, e, colors, spread.set, k, smooth, effort.pairs, effort.pairStride,
                           budget))
                moved = true;
        }
        if (std::optional<Gradient> g = exactSpread(steps, spread))
            return g;
        spread.stuck = !moved;
    }
    return std::nullopt;
}

// Whether every cluster the hints name lies next to one of m evenly spread
// stops, as it must if they give the colours.
bool spreadCoversHints(const Hints& hints, qsizetype n, int m) {
    for (const qsizetype i : hints.centres) {
        bool covered = false;
        for (int k = 1; k + 1 < m && !covered; ++k) {
            const Int128 at = Int128(k) * (n - 1);
            covered = at > Int128(i - 1) * (m - 1) && at < Int128(i + 1) * (m - 1);
        }
        if (!covered)
            return false;
    }
    return true;
}

// Whether a few known clusters spread over every segment of m evenly
// spread stops lie on the line between its first and last in the space's
// linear coordinates, as they must if the stops give the colours: a quick
// test that rules out most wrong counts of stops where the hints, of
// neighbours only, say nothing.
bool spreadSegmentsLinear(const Steps& steps, int m, ColorSpace space) {
    constexpr qsizetype kLooks = 6;
    const EvenSpread e{steps.size(), m, {space, HueDirection::Shorter}};
    // srgb truncates: each lies within one of its line, on the same side.
    const double slack = space == ColorSpace::Srgb ? 1 : 1e-9;
    for (int k = 0; k + 1 < m; ++k) {
        const qsizetype first = e.firstPiece(k), last = std::min(e.firstPiece(k + 1), e.n) - 1;
        if (last - first < 2 || !steps.known(first) || !steps.known(last))
            continue;
        Span a[3], c[3];
        const int count = linearCoords(steps.color(first), space, a);
        linearCoords(steps.color(last), space, c);
        const qsizetype looks = std::min(kLooks, last - first - 1);
        for (qsizetype t = 1; t <= looks; ++t) {
            const qsizetype i = first + t * (last - first) / (looks + 1);
            if (!steps.known(i))
                continue;
            Span b[3];
            linearCoords(steps.color(i), space, b);
            const double w = double(e.numerator(i, k) - e.numerator(first, k)) /
                             double(e.numerator(last, k) - e.numerator(first, k));
            for (int j = 0; j < count; ++j) {
                if ((1 - w) * a[j].lo + w * c[j].lo > b[j].hi + slack ||
                    (1 - w) * a[j].hi + w * c[j].hi < b[j].lo - slack)
                    return false;
            }
        }
    }
    return true;
}

// Spreads of more stops than kMaxStops searched for one text at the most,
// once they pass the quick look: the search costs most where gamut mapping
// leaves the colours' lightness alone to look at.
constexpr int kManySpreads = 8;

// Texts up to this many coloured clusters have their colours found for
// evenly spread stops that fall between clusters: as many as the runs hold
// before they are thinned.
constexpr qsizetype kSpreadBetween = qsizetype(ColorRuns::kMaxColorRuns);

// Colours of pieces the wider search may try, over all the spreads of a
// text, so that colours no stops give cost a bounded time; where srgb
// breakpoints already look the same the colours are seldom another space's,
// and the search is kept short, but for a spread that looks near.
constexpr qint64 kSettleBudget = 150'000, kShortSettleBudget = 8'000;

// Stops other than the srgb breakpoints that give every colour again: evenly
// spread ones, then breakpoints in the other spaces, each tried only in a
// space whose colours leave room for them.
// Evenly spread stops, from least up to most of them, the fewest first; with
// a budget, the wider search where the quick one missed.
std::optional<Gradient> evenSpreads(const Steps& steps, const std::vector<Hints>& hints, int least,
                                    int most, qint64 budget) {
    const qsizetype n = steps.size();
    const std::vector<Interpolation> all = interpolations();
    std::vector<Spread> unsettled;
    int searchedMany = 0;
    for (int m = least; m <= most && n <= kSpreadBetween && searchedMany < kManySpreads; ++m) {
        for (std::size_t j = 0; j < all.size() && searchedMany < kManySpreads; ++j) {
            if (!hintsAllow(hints[j], most) || !spreadCoversHints(hints[j], n, m))
                continue;
            // Past the nearest's cap there are many more counts to try: each
            // looked at quickly, and only a few searched.
            if (m > kMaxStops && (j == 0 || all[j].space != all[j - 1].space) &&
                !spreadSegmentsLinear(steps, m, all[j].space)) {
                while (j + 1 < all.size() && all[j + 1].space == all[j].space)
                    ++j;
                continue;
            }
            searchedMany += m > kMaxStops;
            std::optional<Spread> missed;
            if (std::optional<Gradient> g = evenSpreadStops(steps, m, all[j], &missed))
                return g;
            if (missed && missed->probesRight) {
                Spread repaired = *missed;
                if (std::optional<Gradient> g = repairSpread(steps, repaired))
                    return g;
            }
            // A spread of short segments comes near for many colours it
            // does not give: it is searched on only when the quick search
            // left few pieces wrong.
            if (missed && (n - 1) >= (m - 1) && n <= kWiderSearchUpTo &&
                (!shortSegments(n, m) ||
                 4 * fitOf(spreadGradient(*missed), steps, 0, n, false).mismatches <= n))
                unsettled.push_back(std::move(*missed));
        }
    }
    if (budget <= 0)
        return std::nullopt;
    // Only when no spread came out quickly, the wider search: a glance at
    // every spread, then a long search of the two that came nearest, by the
    // smooth measure, then by wrong pieces.
    constexpr std::size_t kSearched = 2;
    std::vector<Spread> plain = unsettled;
    // Spreads of short segments are ranked apart, after the others, and
    // searched long only when the glance left most pieces right.
    std::vector<std::pair<qsizetype, std::size_t>> order[2];
    for (std::size_t i = 0; i < unsettled.size(); ++i) {
        if (std::optional<Gradient> g = settleSpread(steps, unsettled[i], true, kGlance, budget))
            return g;
        const qsizetype wrong = fitOf(spreadGradient(unsettled[i]), steps, 0, n, false).mismatches;
        order[shortSegments(n, unsettled[i].m)].emplace_back(wrong, i);
    }
    qsizetype nearest = n;
    for (auto& ranked : order) {
        std::stable_sort(ranked.begin(), ranked.end());
        if (!ranked.empty())
            nearest = std::min(nearest, ranked.front().first);
    }
    // A spread that the glance left with most pieces right is likely
    // exact: its long search may take the whole budget again.
    if (2 * nearest < n)
        budget += kSettleBudget;
    for (const auto& ranked : order) {
        for (std::size_t r = 0; r < ranked.size() && r < kSearched; ++r) {
            const std::size_t i = ranked[r].second;
            if (&ranked == &order[1] && 2 * ranked[r].first > n)
                break;
            for (const bool smooth : {true, false}) {
                if (std::optional<Gradient> g = settleSpread(
                        steps, smooth ? unsettled[i] : plain[i], smooth, kSearch, budget))
                    return g;
            }
        }
    }
    return std::nullopt;
}

// Breakpoints at the ends and at each known cluster the hints name.
std::vector<qsizetype> hintedBreaks(const Steps& steps, const Hints& hints) {
    std::vector<qsizetype> seed{0};
    for (const qsizetype i : hints.centres) {
        if (i > seed.back() && steps.known(i))
            seed.push_back(i);
    }
    if (seed.back() != steps.size() - 1)
        seed.push_back(steps.size() - 1);
    return seed;
}

// Stops from least up to most of them, other than the srgb breakpoints,
// that give every colour again. farOff marks the spaces whose breakpoints
// where the hints put them leave too many clusters wrong to search from;
// they are not looked at again.
std::optional<Gradient> exactElsewhere(const Steps& steps, const std::vector<Hints>& hints,
                                       int least, int most, qint64 budget,
                                       std::vector<bool>& farOff) {
    const qsizetype n = steps.size();
    const std::vector<Interpolation> all = interpolations();
    if (std::optional<Gradient> g = evenSpreads(steps, hints, least, most, budget))
        return g;
    farOff.resize(all.size());
    for (std::size_t j = 1; j < all.size(); ++j) {
        if (!hintsAllow(hints[j], most) || farOff[j])
            continue;
        const std::vector<qsizetype> seed = hintedBreaks(steps, hints[j]);
        if (int(seed.size()) > most)
            continue;
        // Searching costs; it is for a few stops the hints missed.
        const Fit seeded = fitOf(gradientFor(steps, seed, true, all[j]), steps, 0, n, false);
        if (seeded.mismatches == 0)
            return gradientFor(steps, seed, true, all[j]);
        farOff[j] = seeded.mismatches * 8 > n;
        if (farOff[j])
            continue;
        if (most > kMaxStops) {
            if (std::optional<std::vector<qsizetype>> breaks =
                    splitToExact(steps, all[j], seed, std::size_t(most)))
                return gradientFor(steps, *breaks, true, all[j]);
            continue;
        }
        // The hints put most stops already: a few more rounds settle them.
        const Search found =
            search(steps, Aim::Exact, all[j], seed, kMaxStops - int(seed.size()) + 2);
        if (found.exact)
            return gradientFor(steps, found.breaks, true, all[j]);
    }
    return std::nullopt;
}

Gradient nearestSrgbStops(const Steps& steps, const Search& exact);

// The srgb stops on exact breakpoints; positions that are the even spread
// anyway go unwritten.
Gradient srgbStops(const Steps& steps, const std::vector<qsizetype>& breaks) {
    const Gradient plain = gradientFor(steps, breaks, false);
    return exactOn(plain, steps) ? plain : gradientFor(steps, breaks, true);
}

// Whether the middle cluster of each segment between the breakpoints comes
// out within one of its colour: a test of a few colours before the whole
// text is sampled, loose enough for the sampler's own rounding of the way.
bool middlesNear(const Steps& steps, const std::vector<qsizetype>& breaks, Interpolation in) {
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        const qsizetype lo = breaks[k], hi = breaks[k + 1], middle = lo + (hi - lo) / 2;
        if (middle == lo || !steps.known(middle))
            continue;
        const ColorValue got = SegmentColorAt(steps.color(lo), steps.color(hi), in.space, in.hue,
                                              double(middle - lo) / double(hi - lo));
        const ColorValue want = steps.color(middle);
        if (std::abs(RedOf(got) - RedOf(want)) > 1 || std::abs(GreenOf(got) - GreenOf(want)) > 1 ||
            std::abs(BlueOf(got) - BlueOf(want)) > 1)
            return false;
    }
    return true;
}

// Evenly spread stops on clusters, as the writer puts them by default: the
// fewest that give every colour again in a space other than srgb.
std::optional<Gradient> evenStopsOnClusters(const Steps& steps, const std::vector<Hints>& hints,
                                            int least, int most) {
    const qsizetype n = steps.size();
    std::vector<bool> possible;
    const std::vector<Interpolation> all = interpolations();
    for (std::size_t j = 0; j < all.size(); ++j)
        possible.push_back(all[j].space != ColorSpace::Srgb && hints[j].possible);
    for (qsizetype m = least; m <= most; ++m) {
        if ((n - 1) % (m - 1) != 0)
            continue;
        std::vector<qsizetype> breaks;
        for (qsizetype k = 0; k < m; ++k)
            breaks.push_back(k * (n - 1) / (m - 1));
        if (std::any_of(breaks.begin(), breaks.end(), [&](qsizetype b) { return !steps.known(b); }))
            continue;
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (!possible[j] || !hintsAllow(hints[j], int(m)))
                continue;
            if (!middlesNear(steps, breaks, all[j]))
                continue;
            const Gradient even = gradientFor(steps, breaks, false, all[j]);
            if (exactOn(even, steps))
                return even;
        }
    }
    return std::nullopt;
}

// Exact stops past the nearest's cap: srgb breakpoints where the colours
// show them, split where they fail, then fewer stops in another space,
// evenly spread or where its colours show them.
std::optional<Gradient> manyStops(const Steps& steps, const std::vector<Hints>& hints,
                                  qint64 budget, std::vector<bool>& farOff) {
    int most = int(std::min<qsizetype>((steps.size() - 1) / kManyStopsSpan + 1, kMaxExactStops));
    if (most <= kMaxStops)
        return std::nullopt;
    // The wider search has had its budget under the cap already.
    budget = std::min(budget, kShortSettleBudget);
    std::optional<Gradient> srgb;
    if (hintsAllow(hints.front(), most)) {
        if (std::optional<std::vector<qsizetype>> breaks = splitToExact(
                steps, Interpolation{}, hintedBreaks(steps, hints.front()), std::size_t(most))) {
            srgb = srgbStops(steps, *breaks);
            most = int(breaks->size()) - 1;
        }
    }
    if (most > kMaxStops) {
        if (std::optional<Gradient> even = evenStopsOnClusters(steps, hints, kMaxStops + 1, most))
            return even;
        if (std::optional<Gradient> other =
                exactElsewhere(steps, hints, kMaxStops + 1, most, budget, farOff))
            return other;
    }
    return srgb;
}

} // namespace

double StopsFitError(const Gradient& gradient, const ColorRuns& colors) {
    const Steps steps(colors.runs());
    const GradientSampler sampler(gradient, steps.size());
    double worst = 0;
    ColorValue lastWant, lastGot;
    steps.forEach(0, steps.size(), [&](qsizetype i, qsizetype end, const StepRun& run) {
        for (; run.known && i < end; i = sampler.sameColorUntil(i)) {
            const ColorValue got = sampler.colorAt(i);
            if (got == run.color || (got == lastGot && run.color == lastWant))
                continue;
            lastWant = run.color;
            lastGot = got;
            worst = std::max(worst, DeltaEOK(OklabOf(run.color), OklabOf(got)));
        }
    });
    return worst;
}

double StopsFitError(const Gradient& gradient, const std::vector<ColorValue>& colors) {
    ColorRuns runs;
    for (const ColorValue c : colors)
        runs.append(c);
    return StopsFitError(gradient, runs);
}

StopsFit FitStops(const ColorRuns& colors, bool fewest) {
    const Steps steps(colors.runs());
    const qsizetype n = steps.size();
    if (n == 0 || std::none_of(colors.runs().begin(), colors.runs().end(),
                               [](const StepRun& r) { return r.known; }))
        return {Gradient::TwoColor(colors::clBlack, colors::clBlack), true, 0};
    if (n == 1)
        return {Gradient::TwoColor(steps.color(0), steps.color(0)), true, 0};

    const Search srgb = search(steps, Aim::Exact);
    // Where the colours say each space's stops lie, one space at a time.
    std::vector<Hints> hints;
    const auto findHints = [&] {
        ColorSpace last = ColorSpace::Srgb;
        for (const Interpolation& in : interpolations()) {
            hints.push_back(!hints.empty() && in.space == last ? hints.back()
                                                               : stopHints(steps, in.space));
            last = in.space;
        }
    };
    if (srgb.exact) {
        if (fewest && srgb.breaks.size() > 2) {
            findHints();
            if (std::optional<Gradient> even =
                    evenSpreads(steps, hints, 2, int(srgb.breaks.size()) - 1, 0))
                return {*even, true, 0};
        }
        return {srgbStops(steps, srgb.breaks), true, 0};
    }
    findHints();
    if (std::optional<Gradient> even = evenStopsOnClusters(steps, hints, 2, kMaxStops))
        return {*even, true, 0};
    const qint64 budget = srgb.fit.maxDeltaE > kJustNoticeable ? kSettleBudget : kShortSettleBudget;
    std::vector<bool> farOff;
    if (std::optional<Gradient> other = exactElsewhere(steps, hints, 2, kMaxStops, budget, farOff))
        return {*other, true, 0};
    if (std::optional<Gradient> many = manyStops(steps, hints, budget, farOff))
        return {*many, true, 0};
    const Gradient nearestStops = nearestSrgbStops(steps, srgb);
    return {nearestStops, false, StopsFitError(nearestStops, colors)};
}

StopsFit FitStops(const std::vector<ColorValue>& colors) {
    ColorRuns runs;
    for (const ColorValue c : colors)
        runs.append(c);
    return FitStops(runs);
}

Gradient StopsForColors(const std::vector<ColorValue>& colors) {
    return FitStops(colors).gradient;
}

namespace {

// The nearest srgb stops, for colours that no stops give again.
Gradient nearestSrgbStops(const Steps& steps, const Search& exact) {
    const qsizetype n = steps.size();
    const Search nearest = search(steps, Aim::Nearest);
    const Search& better =
        nearest.fit.maxDeltaE <= kJustNoticeable && exact.fit.maxDeltaE <= kJustNoticeable
            ? (nearest.breaks.size() <= exact.breaks.size() ? nearest : exact)
            : (nearest.fit.squaredDeltaE <= exact.fit.squaredDeltaE ? nearest : exact);
    const Gradient g = gradientFor(steps, better.breaks, true);

    // The same breakpoints with least-squares colours, when they come nearer.
    const std::vector<ColorValue> fitted = leastSquaresColors(steps, better.breaks);
    if (!fitted.empty()) {
        Gradient refined = g;
        for (qsizetype j = 0; j < refined.stops.size(); ++j)
            refined.stops[j].color = fitted[std::size_t(j)];
        const Fit f = fitOf(refined, steps, 0, n, true);
        const bool keepsWithin =
            better.fit.maxDeltaE > kJustNoticeable || f.maxDeltaE <= kJustNoticeable;
        if (f.squaredDeltaE < better.fit.squaredDeltaE && keepsWithin)
            return refined;
    }
    return g;
}

} // namespace

} // namespace huestrand
