// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fitting/OpenEndsFit.h"

#include "gradient/GradientPositions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace huestrand {
namespace {

__extension__ typedef __int128 Int128;

// Texts up to this many steps have three stops searched channel by channel.
constexpr qsizetype kSolveSteps = 4096;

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
    const StepRun& at(qsizetype i) const {
        const auto r = std::upper_bound(m_starts.begin(), m_starts.end(), i) - m_starts.begin() - 1;
        return m_runs[std::size_t(r)];
    }

private:
    const std::vector<StepRun>& m_runs;
    std::vector<qsizetype> m_starts;
};

// The known colour nearest the middle step.
ColorValue knownNearMiddle(const ColorRuns& colors, const StepColors& steps) {
    const qsizetype n = colors.steps(), middle = (n - 1) / 2;
    for (qsizetype d = 0; d < n; ++d) {
        for (const qsizetype i : {middle - d, middle + d + 1}) {
            if (i >= 0 && i < n && steps.at(i).known)
                return steps.at(i).color;
        }
    }
    return ColorValue();
}

// The millionth of a percent at or below step k of n.
double positionOf(qsizetype k, qsizetype n) {
    return double(Int128(k) * kPositionUnits / Int128(n - 1)) / 1e6;
}

// The largest b (by doubling, then bisection) for which works(b) holds,
// from `from` towards `to` (either way), or nothing.
template <typename F> std::optional<qsizetype> farthest(qsizetype from, qsizetype to, F&& works) {
    const qsizetype way = to >= from ? 1 : -1, room = (to - from) * way;
    std::optional<qsizetype> good;
    qsizetype d = 1;
    for (; d <= room && works(from + way * d); d *= 2)
        good = d;
    qsizetype lo = good.value_or(0), hi = std::min(d, room + 1);
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (works(from + way * mid)) {
            lo = mid;
            good = mid;
        } else {
            hi = mid;
        }
    }
    if (!good)
        return std::nullopt;
    return from + way * *good;
}

// The srgb segment between a stop on known step b and one at the very
// start (or end), in the colour that gives the known steps from `edge`, the
// first (or last) known one.
std::optional<Gradient> endSegment(const ColorRuns& colors, const StepColors& steps, qsizetype b,
                                   qsizetype edge, bool atStart) {
    if (!steps.at(b).known)
        return std::nullopt;
    const qsizetype n = colors.steps();
    const ColorValue cb = steps.at(b).color, ce = steps.at(edge).color;
    const GradientStop open{ColorValue(), std::nullopt};
    Gradient g;
    g.stops = {GradientStop{cb, std::nullopt}, GradientStop{cb, positionOf(b, n)}, open};
    if (atStart) {
        g.stops.front() = open;
        g.stops.back().color = cb;
        return solveEndColor(g, 0, extrapolated(ce, edge, cb, b, 0), colors, edge, b);
    }
    return solveEndColor(g, 2, extrapolated(cb, b, ce, edge, n - 1), colors, b, edge + 1);
}

// The steps no colour shows at the ends given the colours of an srgb
// segment from a stop at the very start (or end) to one on the farthest
// known step that such a segment reaches, so that FitStops can put a
// stop there.
ColorRuns withEndsSolved(const ColorRuns& colors, qsizetype lead, qsizetype trail) {
    const qsizetype n = colors.steps();
    const qsizetype first = lead, last = n - 1 - trail;
    const StepColors steps(colors);
    std::vector<ColorValue> before, after; // the colours found for the ends
    const auto solve = [&](bool atStart, std::vector<ColorValue>& out) {
        const qsizetype edge = atStart ? first : last;
        const auto works = [&](qsizetype b) {
            return bool(endSegment(colors, steps, b, edge, atStart));
        };
        const std::optional<qsizetype> b = farthest(edge, atStart ? last : first, works);
        if (!b)
            return;
        const GradientSampler sampler(*endSegment(colors, steps, *b, edge, atStart), n);
        for (qsizetype i = atStart ? 0 : last + 1; i < (atStart ? first : n); ++i)
            out.push_back(sampler.colorAt(i));
    };
    if (lead > 0)
        solve(true, before);
    if (trail > 0)
        solve(false, after);
    ColorRuns filled;
    if (before.empty())
        filled.appendUnknown(lead);
    for (const ColorValue c : before)
        filled.append(c);
    qsizetype at = 0;
    for (const StepRun& run : colors.runs()) {
        const qsizetype lo = std::max(at, first), hi = std::min(at + run.count, last + 1);
        at += run.count;
        if (lo >= hi)
            continue;
        if (run.known)
            filled.append(run.color, hi - lo);
        else
            filled.appendUnknown(hi - lo);
    }
    for (const ColorValue c : after)
        filled.append(c);
    if (after.empty())
        filled.appendUnknown(trail);
    return filled;
}

// Evenly spread srgb stops, m of them, whose inner ones fall on known
// steps: the end stops that no step shows take the colours their segments
// tell.
std::optional<Gradient> evenWithOpenEnds(const ColorRuns& colors, const StepColors& steps, int m,
                                         qsizetype lead, qsizetype trail) {
    const qsizetype n = colors.steps();
    if ((n - 1) % (m - 1) != 0)
        return std::nullopt;
    const qsizetype gap = (n - 1) / (m - 1), first = lead, last = n - 1 - trail;
    Gradient g;
    for (int k = 0; k < m; ++k) {
        const qsizetype at = k * gap;
        const bool open = (k == 0 && lead > 0) || (k == m - 1 && trail > 0);
        if (!open && !steps.at(at).known)
            return std::nullopt;
        g.stops.append({open ? ColorValue() : steps.at(at).color, std::nullopt});
    }
    if (lead > 0) {
        const ColorValue guess =
            extrapolated(steps.at(first).color, first, g.stops[1].color, gap, 0);
        std::optional<Gradient> start = solveEndColor(g, 0, guess, colors, first, gap);
        if (!start)
            return std::nullopt;
        g = *start;
    }
    if (trail > 0) {
        const qsizetype from = (m - 2) * gap;
        const ColorValue guess =
            extrapolated(g.stops[m - 2].color, from, steps.at(last).color, last, n - 1);
        std::optional<Gradient> end = solveEndColor(g, m - 1, guess, colors, from, last + 1);
        if (!end)
            return std::nullopt;
        g = *end;
    }
    return g;
}

// Three evenly spread srgb stops where the middle one falls between steps
// or on one that shows no colour, and an end stop may be shown by no step:
// each channel's three values that give every known step, nearest the
// guesses. Pieces before the middle take u = 2i / (n - 1) of the first
// segment, the rest (2i - (n - 1)) / (n - 1) of the second.
std::optional<Gradient> threeWithOpenMiddle(const ColorRuns& colors, qsizetype lead,
                                            qsizetype trail, const ColorValue guesses[3]) {
    const qsizetype den = std::max<qsizetype>(colors.steps() - 1, 1);
    struct Part {
        qsizetype lo, hi; // steps [lo, hi] of one segment and one run
        ColorValue color;
    };
    std::vector<Part> parts[2];
    qsizetype at = 0;
    for (const StepRun& run : colors.runs()) {
        const qsizetype end = at + run.count;
        if (run.known) {
            const qsizetype split = (den + 1) / 2; // the first step of the second segment
            if (at < split)
                parts[0].push_back({at, std::min(end, split) - 1, run.color});
            if (end > split)
                parts[1].push_back({std::max(at, split), end - 1, run.color});
        }
        at = end;
    }
    const auto fits = [&](int from, int to, const std::vector<Part>& segment, int channel,
                          bool second) {
        const auto value = [&](qsizetype i) {
            const qsizetype num = second ? 2 * i - den : 2 * i;
            const int q = int(Int128(std::abs(to - from)) * num / den);
            return to < from ? from - q : from + q;
        };
        for (const Part& p : segment) {
            const int want = channelOf(p.color, channel);
            if (value(p.lo) != want || value(p.hi) != want)
                return false;
        }
        return true;
    };
    int found[3][3];
    for (int channel = 0; channel < 3; ++channel) {
        const int g[3] = {channelOf(guesses[0], channel), channelOf(guesses[1], channel),
                          channelOf(guesses[2], channel)};
        int best = -1;
        for (int a = lead ? 0 : g[0]; a <= (lead ? 255 : g[0]); ++a) {
            for (int c = 0; c < 256; ++c) {
                if ((best >= 0 && std::abs(a - g[0]) + std::abs(c - g[1]) >= best) ||
                    !fits(a, c, parts[0], channel, false))
                    continue;
                for (int b = trail ? 0 : g[2]; b <= (trail ? 255 : g[2]); ++b) {
                    const int distance =
                        std::abs(a - g[0]) + std::abs(c - g[1]) + std::abs(b - g[2]);
                    if ((best < 0 || distance < best) && fits(c, b, parts[1], channel, true)) {
                        best = distance;
                        found[channel][0] = a;
                        found[channel][1] = c;
                        found[channel][2] = b;
                    }
                }
            }
        }
        if (best < 0)
            return std::nullopt;
    }
    Gradient g;
    for (int k = 0; k < 3; ++k)
        g.stops.append({RgbColor(found[0][k], found[1][k], found[2][k]), std::nullopt});
    return g;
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
    // More, evenly spread, as the writer spreads them.
    const StepColors steps(colors);
    if (n <= kSolveSteps) {
        const ColorValue guesses[3] = {firstGuess, knownNearMiddle(colors, steps), lastGuess};
        if (const std::optional<Gradient> three = threeWithOpenMiddle(colors, lead, trail, guesses);
            three && exactOn(*three, colors))
            return {*three, true, 0};
    }
    for (int m = 3; m <= 8; ++m) {
        if (const std::optional<Gradient> even = evenWithOpenEnds(colors, steps, m, lead, trail);
            even && exactOn(*even, colors))
            return {*even, true, 0};
    }

    // A stop at each end whose colour the segment beside it tells.
    std::optional<StopsFit> solved;
    if (const ColorRuns filled = withEndsSolved(colors, lead, trail);
        filled.runs().front().known && filled.runs().back().known) {
        if (StopsFit fit = FitStops(filled, fewest); fit.exact && exactOn(fit.gradient, colors))
            solved = std::move(fit);
    }
    const auto better = [&](StopsFit fit) {
        if (solved && (!fit.exact || solved->gradient.stops.size() <= fit.gradient.stops.size()))
            return *solved;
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
