// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/PaletteFit.h"

#include "color/Oklab.h"
#include "color/Xterm256.h"
#include "gradient/PieceColor.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace huestrand {
namespace {

// Tries of moved stop colours for each start.
constexpr int kMostMoves = 400;
// Up to this many steps a try is drawn whole: its misses counted in the
// middle of runs too guide the search better where steps are few.
constexpr qsizetype kWholeSteps = 2048;
// Past kWholeSteps, the pieces a search may work out, so that code no stops
// give back costs little more than the fit: about twice what three stops
// found on a million steps take.
constexpr qsizetype kMostPieces = 400'000;

// Known steps the gradient draws in another palette colour, and how far
// their colours are from being drawn right (the OKLab distance to the
// colour read past that to the colour drawn, added up), so that a try that
// misses as many may still come nearer.
struct Misses {
    qsizetype steps = 0;
    double margin = 0;
    bool operator<(const Misses& o) const {
        return steps != o.steps ? steps < o.steps : margin < o.margin;
    }
};

// Known steps in a row that read one palette colour.
struct KnownRun {
    qsizetype begin = 0, end = 0;
    ColorValue color;
};

class Drawn {
public:
    explicit Drawn(const ColorRuns& colors) : m_colors(colors) {
        qsizetype at = 0;
        for (const StepRun& run : colors.runs()) {
            if (run.known && run.count > 0)
                m_known.push_back({at, at + run.count, run.color});
            at += run.count;
        }
    }

    // The palette colour the writer draws for a colour.
    ColorValue of(ColorValue c) {
        const auto [at, fresh] = m_cache.try_emplace(c.bits(), ColorValue());
        if (fresh)
            at->second = Xterm256Color(NearestAnsi256(c));
        return at->second;
    }

    // The misses of every step, drawn as the writer draws them. Stops
    // counting past `enough` misses.
    Misses misses(const Gradient& g, qsizetype enough = -1) {
        const GradientSampler sampler(g, m_colors.steps());
        Misses missed;
        for (const KnownRun& run : m_known) {
            for (qsizetype i = run.begin; i < run.end; i = sampler.sameColorUntil(i)) {
                const ColorValue c = sampler.colorAt(i);
                const qsizetype count = std::min(run.end, sampler.sameColorUntil(i)) - i;
                if (!miss(c, run.color, count, missed))
                    continue;
                if (enough >= 0 && missed.steps > enough)
                    return missed;
            }
        }
        return missed;
    }

    // The misses of a try at the ends of each run of one palette colour
    // only, past kWholeSteps: from each end inwards, the steps up to the first drawn right
    // (an index run is short of a gradient's steps, so a try costs a few
    // pieces a run, not every step). A try that misses none there is drawn
    // whole, and counts what that misses.
    Misses endMisses(const Gradient& g, qsizetype enough = -1) {
        if (m_colors.steps() <= kWholeSteps)
            return misses(g, enough);
        const PieceColors pieces(g, m_colors.steps());
        Misses missed;
        for (const KnownRun& run : m_known) {
            const auto right = [&](qsizetype i) {
                ++m_pieces;
                return of(pieces.at(i)) == run.color;
            };
            // The first step from the left drawn right, and the last.
            qsizetype first = run.begin;
            if (!right(first)) {
                miss(pieces.at(first), run.color, 1, missed);
                first = firstRight(run.begin, run.end, +1, right);
                missed.steps += (first < 0 ? run.end - run.begin : first - run.begin) - 1;
            }
            if (first >= 0 && !right(run.end - 1)) {
                miss(pieces.at(run.end - 1), run.color, 1, missed);
                const qsizetype last = firstRight(run.end - 1, first, -1, right);
                missed.steps += run.end - 1 - last - 1;
            }
            if (enough >= 0 && missed.steps > enough)
                return missed;
        }
        return missed.steps == 0 ? misses(g, enough) : missed;
    }

    // Whether the search has worked out all the pieces it may.
    bool spent() const { return m_pieces > kMostPieces; }

private:
    // Adds a step run drawn in another colour than `read`; false when it is not.
    bool miss(ColorValue c, ColorValue read, qsizetype count, Misses& missed) {
        const ColorValue got = of(c);
        if (got == read)
            return false;
        missed.steps += count;
        const Oklab lab = OklabOf(c);
        missed.margin +=
            double(count) * (DeltaEOK(lab, OklabOf(read)) - DeltaEOK(lab, OklabOf(got)));
        return true;
    }

    // From `from` (drawn wrong) towards `to` by `dir`, the nearest step drawn
    // right, in doubling strides and then halving ones; -1 when none is
    // found before `to` (exclusive for +1, inclusive for -1).
    template <typename Right>
    static qsizetype firstRight(qsizetype from, qsizetype to, int dir, const Right& right) {
        qsizetype wrong = from, stride = 1, at = 0;
        for (;;) {
            at = from + dir * stride;
            if (dir > 0 ? at >= to - 1 : at <= to) {
                at = dir > 0 ? to - 1 : to;
                if (at == wrong || !right(at))
                    return -1;
                break;
            }
            if (right(at))
                break;
            wrong = at;
            stride *= 2;
        }
        while ((at - wrong) * dir > 1) {
            const qsizetype mid = wrong + (at - wrong) / 2;
            if (right(mid))
                at = mid;
            else
                wrong = mid;
        }
        return at;
    }

    const ColorRuns& m_colors;
    std::vector<KnownRun> m_known;
    qsizetype m_pieces = 0;
    std::unordered_map<std::uint32_t, ColorValue> m_cache;
};

struct Interpolation {
    ColorSpace space;
    HueDirection hue;
};

std::vector<Interpolation> interpolations() {
    std::vector<Interpolation> all{{ColorSpace::Srgb, HueDirection::Shorter},
                                   {ColorSpace::SrgbLinear, HueDirection::Shorter},
                                   {ColorSpace::Oklab, HueDirection::Shorter}};
    for (const ColorSpace space : {ColorSpace::Oklch, ColorSpace::Hsl, ColorSpace::Hsv}) {
        for (const HueDirection hue : {HueDirection::Shorter, HueDirection::Longer,
                                       HueDirection::Increasing, HueDirection::Decreasing})
            all.push_back({space, hue});
    }
    return all;
}

// The known colour nearest step i.
ColorValue knownNear(const ColorRuns& colors, qsizetype i) {
    qsizetype at = 0, bestDistance = -1;
    ColorValue best;
    for (const StepRun& run : colors.runs()) {
        const qsizetype end = at + run.count;
        if (run.known) {
            const qsizetype d = i < at ? at - i : i >= end ? i - end + 1 : 0;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = run.color;
            }
        }
        at = end;
    }
    return best;
}

Gradient evenStops(const ColorRuns& colors, int m, Interpolation in) {
    Gradient g;
    g.space = in.space;
    g.hue = in.hue;
    const qsizetype n = colors.steps();
    for (int k = 0; k < m; ++k)
        g.stops.append({knownNear(colors, qsizetype(k) * (n - 1) / (m - 1)), std::nullopt});
    return g;
}

ColorValue moved(ColorValue c, int channel, int by) {
    int rgb[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
    rgb[channel] = std::clamp(rgb[channel] + by, 0, 255);
    return RgbColor(rgb[0], rgb[1], rgb[2]);
}

// Each stop colour moved a channel at a time, in shrinking strides, while
// the steps drawn otherwise come nearer; at most `tries` gradients drawn.
Misses descend(Drawn& drawn, Gradient& best, Misses bestMisses, int tries) {
    for (const int stride : {32, 8, 2, 1}) {
        bool better = true;
        while (better && bestMisses.steps > 0 && tries > 0 && !drawn.spent()) {
            better = false;
            for (qsizetype k = 0; k < best.stops.size() && bestMisses.steps > 0; ++k) {
                for (int channel = 0; channel < 3 && tries > 0; ++channel) {
                    for (const int by : {stride, -stride}) {
                        Gradient tried = best;
                        tried.stops[k].color = moved(best.stops[k].color, channel, by);
                        if (tried.stops[k].color == best.stops[k].color)
                            continue;
                        --tries;
                        const Misses misses = drawn.endMisses(tried, bestMisses.steps);
                        if (misses < bestMisses) {
                            best = tried;
                            bestMisses = misses;
                            better = true;
                        }
                    }
                }
            }
        }
    }
    return bestMisses;
}

} // namespace

Gradient PaletteStops(const ColorRuns& colors, const Gradient& fit) {
    if (colors.thinned())
        return fit;
    Drawn drawn(colors);
    const Misses fitMisses = drawn.misses(fit);
    // An exact fit of more stops (hard edges between the palette colours,
    // say) gives way to fewer that draw the same indices.
    const bool fitExact = fitMisses.steps == 0;
    const int most = fitExact ? int(std::min<qsizetype>(fit.stops.size() - 1, 8)) : 8;
    if (most < 2)
        return fit;
    // For each number of stops, the space whose even spread misses least.
    struct Start {
        Gradient g;
        Misses misses;
    };
    std::vector<Start> starts;
    for (int m = 2; m <= most && !drawn.spent(); ++m) {
        std::optional<Start> bestEven;
        for (const Interpolation in : interpolations()) {
            const Gradient even = evenStops(colors, m, in);
            const Misses misses = drawn.endMisses(even, bestEven ? bestEven->misses.steps : -1);
            if (misses.steps == 0)
                return even;
            if (!bestEven || misses < bestEven->misses)
                bestEven = Start{even, misses};
        }
        starts.push_back(*bestEven);
    }
    if (!fitExact)
        starts.push_back({fit, fitMisses});
    // The fewest stops first, each given the same number of tries.
    std::optional<Start> best;
    for (Start& start : starts) {
        start.misses = descend(drawn, start.g, start.misses, kMostMoves);
        if (start.misses.steps == 0)
            return start.g;
        if (!best || start.misses < best->misses)
            best = start;
    }
    return best && best->misses < fitMisses ? best->g : fit;
}

qsizetype PaletteMisses(const Gradient& gradient, const ColorRuns& colors) {
    Drawn drawn(colors);
    return drawn.misses(gradient).steps;
}

double PaletteStopsError(const Gradient& gradient, const ColorRuns& colors) {
    Drawn drawn(colors);
    const GradientSampler sampler(gradient, colors.steps());
    double worst = 0;
    qsizetype at = 0;
    for (const StepRun& run : colors.runs()) {
        const qsizetype end = at + run.count;
        for (qsizetype i = at; run.known && i < end; i = sampler.sameColorUntil(i)) {
            const ColorValue got = drawn.of(sampler.colorAt(i));
            if (got != run.color)
                worst = std::max(worst, DeltaEOK(OklabOf(run.color), OklabOf(got)));
        }
        at = end;
    }
    return worst;
}

} // namespace huestrand
