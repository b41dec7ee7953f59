#include "generator/DecodeCode.h"

#include "generator/Oklab.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace huestrand {
namespace {

__extension__ typedef __int128 Int128;

// Stops worth offering for one text; past this a list stops being a summary.
constexpr int kMaxStops = 8;
// A fit whose every cluster is within this of its colour looks the same.
constexpr double kJustNoticeable = 0.02;
// Breakpoints tried on each side of the worst cluster.
constexpr qsizetype kSearchRadius = 3;

// The position of cluster k of n in percent, rounded down to the millionth
// the positions are counted in, so that cluster k still opens the segment the
// stop begins.
double positionOf(qsizetype k, qsizetype n) {
    const Int128 units = Int128(k) * 100'000'000 / Int128(n - 1);
    return double(units) / 1e6;
}

Gradient gradientFor(const std::vector<ColorValue>& colors, const std::vector<qsizetype>& breaks,
                     bool positions) {
    Gradient g;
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
    qsizetype worst = -1; // the cluster farthest off, in RGB
};

// How well the gradient gives clusters [from, to) their colours.
Fit fitOf(const Gradient& g, const std::vector<ColorValue>& colors, qsizetype from, qsizetype to,
          bool deltaE) {
    const GradientSampler sampler(g, qsizetype(colors.size()));
    Fit fit;
    int worstDistance = 0;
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
            const double e = DeltaEOK(OklabOf(want), OklabOf(got));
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

} // namespace

Gradient StopsForDecoded(const DecodeResult& result) {
    const std::vector<ColorValue> colors = DecodedClusterColors(result);
    const qsizetype n = qsizetype(colors.size());
    if (n == 0) {
        const ColorValue c = result.runs.empty() ? colors::clBlack : result.runs.front().color;
        return Gradient::TwoColor(c, c);
    }
    if (n == 1)
        return Gradient::TwoColor(colors.front(), colors.front());

    // Breakpoints are added where the fit is worst, each nudged to the nearby
    // cluster that fits its neighbourhood best, until the colours come back
    // exactly or the list is long enough.
    std::vector<qsizetype> breaks{0, n - 1};
    Gradient nearest;
    std::vector<qsizetype> nearestBreaks;
    Fit nearestFit;
    bool haveNearest = false;
    for (;;) {
        const Gradient g = gradientFor(colors, breaks, true);
        const Fit fit = fitOf(g, colors, 0, n, true);
        if (fit.mismatches == 0) {
            // Positions that are the even spread anyway go unwritten.
            const Gradient plain = gradientFor(colors, breaks, false);
            return fitOf(plain, colors, 0, n, false).mismatches == 0 ? plain : g;
        }
        // The nearest: the fewest stops within a just-noticeable difference,
        // else the smallest total error.
        const bool within = fit.maxDeltaE <= kJustNoticeable;
        const bool nearestWithin = haveNearest && nearestFit.maxDeltaE <= kJustNoticeable;
        if (!haveNearest ||
            (!nearestWithin && (within || fit.squaredDeltaE < nearestFit.squaredDeltaE))) {
            nearest = g;
            nearestBreaks = breaks;
            nearestFit = fit;
            haveNearest = true;
        }
        if (int(breaks.size()) >= kMaxStops || fit.worst < 0)
            break;
        const auto next = std::upper_bound(breaks.begin(), breaks.end(), fit.worst);
        const qsizetype lo = *(next - 1), hi = *next;
        qsizetype best = -1;
        Fit bestFit;
        for (qsizetype c = std::max(lo + 1, fit.worst - kSearchRadius);
             c <= std::min(hi - 1, fit.worst + kSearchRadius); ++c) {
            std::vector<qsizetype> tried = breaks;
            tried.insert(tried.begin() + (next - breaks.begin()), c);
            const Fit f = fitOf(gradientFor(colors, tried, true), colors, lo, hi + 1, false);
            if (best < 0 || f.mismatches < bestFit.mismatches ||
                (f.mismatches == bestFit.mismatches && f.squaredRgb < bestFit.squaredRgb)) {
                best = c;
                bestFit = f;
            }
        }
        if (best < 0)
            break;
        breaks.insert(breaks.begin() + (next - breaks.begin()), best);
    }

    // The same breakpoints with least-squares colours, when they come nearer.
    const std::vector<ColorValue> fitted = leastSquaresColors(colors, nearestBreaks);
    if (!fitted.empty()) {
        Gradient refined = nearest;
        for (qsizetype j = 0; j < refined.stops.size(); ++j)
            refined.stops[j].color = fitted[std::size_t(j)];
        const Fit f = fitOf(refined, colors, 0, n, true);
        if (f.squaredDeltaE < nearestFit.squaredDeltaE)
            return refined;
    }
    return nearest;
}

} // namespace huestrand
