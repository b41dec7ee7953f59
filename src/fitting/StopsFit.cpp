// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fitting/StopsFit.h"

#include "color/Oklab.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace huestrand {
namespace {

__extension__ typedef __int128 Int128;

// Stops worth offering for one text; past this a list stops being a summary.
constexpr int kMaxStops = 8;
// A fit whose every cluster is within this of its colour looks the same.
constexpr double kJustNoticeable = kJustNoticeableDifference;
// Breakpoints tried on each side of the worst cluster.
constexpr qsizetype kSearchRadius = 3;
// Texts up to this many coloured clusters always have their breakpoints settled.
constexpr qsizetype kSettleAlways = 20'000;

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

Gradient gradientFor(const std::vector<ColorValue>& colors, const std::vector<qsizetype>& breaks,
                     bool positions, Interpolation in = {}) {
    Gradient g;
    g.space = in.space;
    g.hue = in.hue;
    const qsizetype n = qsizetype(colors.size());
    for (std::size_t j = 0; j < breaks.size(); ++j) {
        const bool inner = j != 0 && j + 1 != breaks.size();
        g.stops.append(GradientStop{
            colors[std::size_t(breaks[j])],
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
    qsizetype worst = -1;       // the cluster farthest off, in RGB
    qsizetype worstDeltaE = -1; // and in OKLab, when measured
};

// How well the gradient gives clusters [from, to) their colours.
Fit fitOf(const Gradient& g, const std::vector<ColorValue>& colors, qsizetype from, qsizetype to,
          bool deltaE) {
    const GradientSampler sampler(g, qsizetype(colors.size()));
    Fit fit;
    int worstDistance = 0;
    ColorValue lastWant, lastGot;
    double lastError = 0;
    for (qsizetype i = from; i < to; ++i) {
        const ColorValue want = colors[std::size_t(i)];
        const ColorValue got = sampler.colorAt(i);
        if (got == want)
            continue;
        ++fit.mismatches;
        const int d = squaredRgbDistance(want, got);
        fit.squaredRgb += d;
        if (d > worstDistance) {
            worstDistance = d;
            fit.worst = i;
        }
        if (deltaE) {
            // Neighbours mostly repeat the same pair of colours.
            if (want != lastWant || got != lastGot) {
                lastWant = want;
                lastGot = got;
                lastError = DeltaEOK(OklabOf(want), OklabOf(got));
            }
            const double e = lastError;
            fit.squaredDeltaE += e * e;
            fit.maxDeltaE = std::max(fit.maxDeltaE, e);
        }
    }
    return fit;
}

// The best stop colours for the breakpoints in the least-squares sense,
// treating the srgb rule as the straight line it approximates: each cluster
// is a mix of its segment's two stops, so the stops solve a small linear
// system per channel.
std::vector<ColorValue> leastSquaresColors(const std::vector<ColorValue>& colors,
                                           const std::vector<qsizetype>& breaks) {
    const std::size_t m = breaks.size();
    std::vector<double> a(m * m, 0.0), rhs(m * 3, 0.0);
    for (std::size_t s = 0; s + 1 < m; ++s) {
        const qsizetype lo = breaks[s], hi = breaks[s + 1];
        for (qsizetype i = lo; i < hi || (s + 2 == m && i == hi); ++i) {
            const double w = double(i - lo) / double(hi - lo); // share of the later stop
            const double v[2] = {1 - w, w};
            const ColorValue c = colors[std::size_t(i)];
            const double channel[3] = {double(RedOf(c)), double(GreenOf(c)), double(BlueOf(c))};
            for (int x = 0; x < 2; ++x) {
                for (int y = 0; y < 2; ++y)
                    a[(s + std::size_t(x)) * m + s + std::size_t(y)] += v[x] * v[y];
                for (int k = 0; k < 3; ++k)
                    rhs[(s + std::size_t(x)) * 3 + std::size_t(k)] += v[x] * channel[k];
            }
        }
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

// Clusters wrongly coloured between the breakpoints around breakpoint j.
Fit fitAround(const std::vector<ColorValue>& colors, const std::vector<qsizetype>& breaks,
              std::size_t j, Interpolation in) {
    return fitOf(gradientFor(colors, breaks, true, in), colors, breaks[j - 1], breaks[j + 1] + 1,
                 false);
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
void settle(const std::vector<ColorValue>& colors, std::vector<qsizetype>& breaks, Aim aim,
            Interpolation in) {
    constexpr qsizetype kReach = 8;
    for (int sweep = 0; sweep < 4; ++sweep) {
        bool moved = false;
        for (std::size_t j = 1; j + 1 < breaks.size(); ++j) {
            const qsizetype at = breaks[j];
            Fit best = fitAround(colors, breaks, j, in);
            qsizetype bestAt = at;
            for (qsizetype c = std::max(breaks[j - 1] + 1, at - kReach);
                 c <= std::min(breaks[j + 1] - 1, at + kReach); ++c) {
                if (c == at)
                    continue;
                breaks[j] = c;
                const Fit f = fitAround(colors, breaks, j, in);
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
void prune(const std::vector<ColorValue>& colors, std::vector<qsizetype>& breaks,
           Interpolation in) {
    for (std::size_t j = 1; j + 1 < breaks.size();) {
        std::vector<qsizetype> without = breaks;
        without.erase(without.begin() + qsizetype(j));
        const Fit f = fitOf(gradientFor(colors, without, true, in), colors, breaks[j - 1],
                            breaks[j + 1] + 1, false);
        if (f.mismatches == 0)
            breaks = std::move(without);
        else
            ++j;
    }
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
Search search(const std::vector<ColorValue>& colors, Aim aim, Interpolation in = {}) {
    const qsizetype n = qsizetype(colors.size());
    std::vector<qsizetype> breaks{0, n - 1};
    Search nearest;
    bool haveNearest = false;
    for (int round = 0; round < 4 * kMaxStops; ++round) {
        const Fit fit = fitOf(gradientFor(colors, breaks, true, in), colors, 0, n, true);
        if (fit.mismatches == 0) {
            prune(colors, breaks, in);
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
        qsizetype best = -1;
        Fit bestFit;
        for (qsizetype c = std::max(lo + 1, worst - kSearchRadius);
             c <= std::min(hi - 1, worst + kSearchRadius); ++c) {
            std::vector<qsizetype> tried = breaks;
            tried.insert(tried.begin() + (next - breaks.begin()), c);
            const Fit f = fitOf(gradientFor(colors, tried, true, in), colors, lo, hi + 1,
                                aim == Aim::Nearest);
            if (best < 0 || betterFit(f, bestFit, aim)) {
                best = c;
                bestFit = f;
            }
        }
        if (best < 0)
            break;
        breaks.insert(breaks.begin() + (next - breaks.begin()), best);
        // Settling costs a pass over two segments per place tried; on a long
        // text it is kept for fits already near exact.
        if (n <= kSettleAlways || (aim == Aim::Exact && fit.mismatches * 20 < n)) {
            settle(colors, breaks, aim, in);
            if (aim == Aim::Exact)
                prune(colors, breaks, in);
        }
    }
    return nearest;
}

Gradient nearestSrgbStops(const std::vector<ColorValue>& colors, const Search& exact);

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

// Texts up to this many coloured clusters are tried with evenly spread stops
// in every space.
constexpr qsizetype kEverySpace = 20'000;

} // namespace

double StopsFitError(const Gradient& gradient, const std::vector<ColorValue>& colors) {
    const GradientSampler sampler(gradient, qsizetype(colors.size()));
    double worst = 0;
    ColorValue lastWant, lastGot;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const ColorValue got = sampler.colorAt(qsizetype(i));
        if (got == colors[i] || (i > 0 && got == lastGot && colors[i] == lastWant))
            continue;
        lastWant = colors[i];
        lastGot = got;
        worst = std::max(worst, DeltaEOK(OklabOf(colors[i]), OklabOf(got)));
    }
    return worst;
}

StopsFit FitStops(const std::vector<ColorValue>& colors) {
    const qsizetype n = qsizetype(colors.size());
    if (n == 0)
        return {Gradient::TwoColor(colors::clBlack, colors::clBlack), true, 0};
    if (n == 1)
        return {Gradient::TwoColor(colors.front(), colors.front()), true, 0};

    const Search srgb = search(colors, Aim::Exact);
    if (srgb.exact) {
        // Positions that are the even spread anyway go unwritten.
        const Gradient plain = gradientFor(colors, srgb.breaks, false);
        return {fitOf(plain, colors, 0, n, false).mismatches == 0
                    ? plain
                    : gradientFor(colors, srgb.breaks, true),
                true, 0};
    }
    // Elsewhere, evenly spread stops on clusters, as the writer puts them by
    // default (the breakpoint search costs too much to run in every space):
    // the fewest that give every colour again.
    for (qsizetype m = 2; n <= kEverySpace && m <= kMaxStops; ++m) {
        if ((n - 1) % (m - 1) != 0)
            continue;
        std::vector<qsizetype> breaks;
        for (qsizetype k = 0; k < m; ++k)
            breaks.push_back(k * (n - 1) / (m - 1));
        for (const Interpolation& in : interpolations()) {
            const Gradient even = gradientFor(colors, breaks, false, in);
            if (in.space != ColorSpace::Srgb && fitOf(even, colors, 0, n, false).mismatches == 0)
                return {even, true, 0};
        }
    }
    const Gradient nearestStops = nearestSrgbStops(colors, srgb);
    return {nearestStops, false, StopsFitError(nearestStops, colors)};
}

Gradient StopsForColors(const std::vector<ColorValue>& colors) {
    return FitStops(colors).gradient;
}

namespace {

// The nearest srgb stops, for colours that no stops give again.
Gradient nearestSrgbStops(const std::vector<ColorValue>& colors, const Search& exact) {
    const qsizetype n = qsizetype(colors.size());
    const Search nearest = search(colors, Aim::Nearest);
    const Search& better =
        nearest.fit.maxDeltaE <= kJustNoticeable && exact.fit.maxDeltaE <= kJustNoticeable
            ? (nearest.breaks.size() <= exact.breaks.size() ? nearest : exact)
            : (nearest.fit.squaredDeltaE <= exact.fit.squaredDeltaE ? nearest : exact);
    const Gradient g = gradientFor(colors, better.breaks, true);

    // The same breakpoints with least-squares colours, when they come nearer.
    const std::vector<ColorValue> fitted = leastSquaresColors(colors, better.breaks);
    if (!fitted.empty()) {
        Gradient refined = g;
        for (qsizetype j = 0; j < refined.stops.size(); ++j)
            refined.stops[j].color = fitted[std::size_t(j)];
        const Fit f = fitOf(refined, colors, 0, n, true);
        const bool keepsWithin =
            better.fit.maxDeltaE > kJustNoticeable || f.maxDeltaE <= kJustNoticeable;
        if (f.squaredDeltaE < better.fit.squaredDeltaE && keepsWithin)
            return refined;
    }
    return g;
}

} // namespace

} // namespace huestrand
