// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/PaletteFit.h"

#include "color/Oklab.h"
#include "color/Xterm256.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace huestrand {
namespace {

// Texts past this many steps keep the fit: each try draws every step.
constexpr qsizetype kMostSteps = 2048;
// Tries of moved stop colours, each drawing every step.
constexpr int kMostMoves = 400;

class Drawn {
public:
    explicit Drawn(const ColorRuns& colors) : m_colors(colors) {}

    // The palette colour the writer draws for a colour.
    ColorValue of(ColorValue c) {
        const auto [at, fresh] = m_cache.try_emplace(c.bits(), ColorValue());
        if (fresh)
            at->second = Xterm256Color(NearestAnsi256(c));
        return at->second;
    }

    // Known steps the gradient draws in another palette colour, and how far
    // their colours are from being drawn right (the OKLab distance to the
    // colour read past that to the colour drawn, added up), so that a try
    // that misses as many may still come nearer. Stops counting past
    // `enough` misses.
    struct Misses {
        qsizetype steps = 0;
        double margin = 0;
        bool operator<(const Misses& o) const {
            return steps != o.steps ? steps < o.steps : margin < o.margin;
        }
    };
    Misses misses(const Gradient& g, qsizetype enough = -1) {
        const GradientSampler sampler(g, m_colors.steps());
        Misses missed;
        qsizetype at = 0;
        for (const StepRun& run : m_colors.runs()) {
            const qsizetype end = at + run.count;
            for (qsizetype i = at; run.known && i < end; i = sampler.sameColorUntil(i)) {
                const ColorValue c = sampler.colorAt(i), got = of(c);
                if (got == run.color)
                    continue;
                const qsizetype count = std::min(end, sampler.sameColorUntil(i)) - i;
                missed.steps += count;
                const Oklab lab = OklabOf(c);
                missed.margin += double(count) *
                                 (DeltaEOK(lab, OklabOf(run.color)) - DeltaEOK(lab, OklabOf(got)));
                if (enough >= 0 && missed.steps > enough)
                    return missed;
            }
            at = end;
        }
        return missed;
    }

private:
    const ColorRuns& m_colors;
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

using Misses = Drawn::Misses;

// Each stop colour moved a channel at a time, in shrinking strides, while
// the steps drawn otherwise come nearer; at most `tries` gradients drawn.
Misses descend(Drawn& drawn, Gradient& best, Misses bestMisses, int tries) {
    for (const int stride : {32, 8, 2, 1}) {
        bool better = true;
        while (better && bestMisses.steps > 0 && tries > 0) {
            better = false;
            for (qsizetype k = 0; k < best.stops.size() && bestMisses.steps > 0; ++k) {
                for (int channel = 0; channel < 3 && tries > 0; ++channel) {
                    for (const int by : {stride, -stride}) {
                        Gradient tried = best;
                        tried.stops[k].color = moved(best.stops[k].color, channel, by);
                        if (tried.stops[k].color == best.stops[k].color)
                            continue;
                        --tries;
                        const Misses misses = drawn.misses(tried, bestMisses.steps);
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
    if (colors.steps() > kMostSteps || colors.thinned())
        return fit;
    Drawn drawn(colors);
    const Misses fitMisses = drawn.misses(fit);
    if (fitMisses.steps == 0)
        return fit;
    // For each number of stops, the space whose even spread misses least.
    struct Start {
        Gradient g;
        Misses misses;
    };
    std::vector<Start> starts;
    for (int m = 2; m <= 8; ++m) {
        std::optional<Start> bestEven;
        for (const Interpolation in : interpolations()) {
            const Gradient even = evenStops(colors, m, in);
            const Misses misses = drawn.misses(even, bestEven ? bestEven->misses.steps : -1);
            if (misses.steps == 0)
                return even;
            if (!bestEven || misses < bestEven->misses)
                bestEven = Start{even, misses};
        }
        starts.push_back(*bestEven);
    }
    starts.push_back({fit, fitMisses});
    // The fewest stops first, each given the same number of tries.
    Start best = starts.back();
    for (Start& start : starts) {
        start.misses = descend(drawn, start.g, start.misses, kMostMoves);
        if (start.misses.steps == 0)
            return start.g;
        if (start.misses < best.misses)
            best = start;
    }
    return best.misses < fitMisses ? best.g : fit;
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
