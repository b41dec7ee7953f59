// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fitting/RunErrors.h"

#include "parallel/ForEachPart.h"

#include <algorithm>
#include <cmath>

namespace huestrand {
namespace {

// A measured piece: its exact colour in OKLab and in linear light.
struct Piece {
    qsizetype index = 0;
    Oklab lab;
    Rgb light;
};

class ErrorSearch {
public:
    explicit ErrorSearch(const GradientSampler& sampler) : m_sampler(sampler) {}

    Piece measure(qsizetype i, Oklab drawn) {
        Piece p{i, m_sampler.exactAt(i), {}};
        m_largest = std::max(m_largest, DeltaEOK(p.lab, drawn));
        p.light = OklabToLinearRgb(p.lab);
        return p;
    }

    // The pieces strictly between a and b (one smooth stretch), measured
    // where the bound says one of them may pass the largest error.
    void between(const Piece& a, const Piece& b, Oklab drawn) {
        if (b.index - a.index <= 1 || bound(a, b, drawn) <= m_largest)
            return;
        const Piece mid = measure(a.index + (b.index - a.index) / 2, drawn);
        between(a, mid, drawn);
        between(mid, b, drawn);
    }

    double largest() const { return m_largest; }

private:
    // At least the largest distance from drawn to a colour whose light lies
    // between a's and b's in each channel: the light's box, taken through
    // the cone responses (positive sums of it) and their cube roots (both
    // rising) to a box whose corners in OKLab hold it. The margins cover
    // the round trip from OKLab back to light and the rounding.
    static double bound(const Piece& a, const Piece& b, Oklab drawn) {
        const double la[3] = {a.light.r, a.light.g, a.light.b};
        const double lb[3] = {b.light.r, b.light.g, b.light.b};
        double scale = 0;
        for (int c = 0; c < 3; ++c)
            scale = std::max({scale, std::fabs(la[c]), std::fabs(lb[c])});
        const double margin = 1e-8 * scale + 1e-18;
        double lo[3], hi[3];
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(la[c], lb[c]) - margin;
            hi[c] = std::max(la[c], lb[c]) + margin;
        }
        static constexpr double kCone[3][3] = {{0.4122214708, 0.5363325363, 0.0514459929},
                                               {0.2119034982, 0.6806995451, 0.1073969566},
                                               {0.0883024619, 0.2817188376, 0.6299787005}};
        double root[3][2];
        for (int k = 0; k < 3; ++k) {
            double low = 0, high = 0;
            for (int c = 0; c < 3; ++c) {
                low += kCone[k][c] * lo[c];
                high += kCone[k][c] * hi[c];
            }
            root[k][0] = std::cbrt(low);
            root[k][1] = std::cbrt(high);
        }
        double far2 = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const double l = root[0][corner & 1], m = root[1][(corner >> 1) & 1],
                         s = root[2][(corner >> 2) & 1];
            const double dL = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s - drawn.L;
            const double da = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s - drawn.a;
            const double db = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s - drawn.b;
            far2 = std::max(far2, dL * dL + da * da + db * db);
        }
        return std::sqrt(far2) * (1 + 1e-9) + 1e-12;
    }

    const GradientSampler& m_sampler;
    double m_largest = 0;
};

} // namespace

namespace {

// The largest error of runs [begin, end).
double largestOfRuns(const GradientSampler& sampler, const std::vector<ColorRun>& runs,
                     const std::vector<Oklab>& drawn, std::size_t begin, std::size_t end) {
    ErrorSearch search(sampler);
    // The ends of every stretch first, so that the largest error is near its
    // end before any bound is tried.
    struct Stretch {
        Piece first, last;
        Oklab drawn;
    };
    std::vector<Stretch> stretches;
    for (std::size_t k = begin; k < end; ++k) {
        const qsizetype runEnd = runs[k].first + runs[k].count;
        for (qsizetype i = runs[k].first; i < runEnd;) {
            const qsizetype next = std::clamp(sampler.smoothUntil(i), i + 1, runEnd);
            const Piece first = search.measure(i, drawn[k]);
            if (next - 1 > i)
                stretches.push_back({first, search.measure(next - 1, drawn[k]), drawn[k]});
            i = next;
        }
    }
    for (const Stretch& s : stretches)
        search.between(s.first, s.last, s.drawn);
    return search.largest();
}

// Runs enough to be worth a thread of their own.
constexpr std::size_t kRunsPerPart = 4096;

} // namespace

double LargestSrgbRunError(const GradientSampler& sampler, const std::vector<ColorRun>& runs,
                           const std::vector<Oklab>& drawn) {
    // Many runs are searched in parts on threads. Each part prunes by its own
    // largest error, which is no more than the whole's, so the largest of
    // the parts is the same figure.
    const std::size_t parts = std::clamp<std::size_t>(runs.size() / kRunsPerPart, 1, MostThreads());
    std::vector<double> largest(parts, 0);
    ForEachPart(parts, [&](std::size_t part) {
        largest[part] = largestOfRuns(sampler, runs, drawn, runs.size() * part / parts,
                                      runs.size() * (part + 1) / parts);
    });
    return *std::max_element(largest.begin(), largest.end());
}

} // namespace huestrand
