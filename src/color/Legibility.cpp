// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Legibility.h"

#include "color/Contrast.h"
#include "color/Oklab.h"
#include "color/ReadableColor.h"

#include <cmath>
#include <memory>
#include <unordered_map>

namespace huestrand {

namespace {

// Tries the least change first: the colour as drawn, then its readable form as drawn, and only
// then the palette's own entries. The caller has checked that minContrast, palette and drawn are
// all set.
ColorValue readableInPalette(const LegibilityRule& rule, ColorValue color, ColorValue readable) {
    const double ratio = *rule.minContrast;
    if (MeetsContrast(rule.drawn(color), rule.page, ratio))
        return color;
    if (MeetsContrast(rule.drawn(readable), rule.page, ratio))
        return readable;
    const Oklab target = OklabOf(readable);
    std::optional<ColorValue> best;
    double bestDistance = 0, bestRatio = 0;
    ColorValue highest = readable;
    for (ColorValue c : rule.palette) {
        const double r = ContrastRatio(c, rule.page);
        if (r > bestRatio) {
            bestRatio = r;
            highest = c;
        }
        if (!MeetsContrast(c, rule.page, ratio))
            continue;
        // Measured from the readable colour, not the original; on a tie the earlier palette entry
        // stays.
        const double d = DeltaEOK(OklabOf(c), target);
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best.value_or(highest);
}

} // namespace

ColorValue ApplyLegibility(const LegibilityRule& rule, ColorValue color) {
    if (rule.minContrast) {
        // ReadableColor gives nothing when neither black nor white reaches the ratio; the better
        // of the two then stands in, black on a tie.
        const ColorValue readable = ReadableColor(color, rule.page, *rule.minContrast)
                                        .value_or(ContrastRatio(colors::clBlack, rule.page) >=
                                                          ContrastRatio(colors::clWhite, rule.page)
                                                      ? colors::clBlack
                                                      : colors::clWhite);
        color = rule.palette.empty() || !rule.drawn ? readable
                                                    : readableInPalette(rule, color, readable);
    }
    // Runs last, so the contrast holds for the colour before simulation and is not checked again
    // after it.
    if (rule.vision)
        color = SimulateColorVision(*rule.vision, color);
    return color;
}

std::function<ColorValue(ColorValue)> LegibilityTransform(const LegibilityRule& rule) {
    // Shared, so that the copies a writer keeps of its options share the work.
    auto cache = std::make_shared<std::unordered_map<std::uint32_t, ColorValue>>();
    // The rule is captured by value, so the transform may outlive the caller's rule.
    return [rule, cache](ColorValue color) {
        const auto [at, added] = cache->try_emplace(color.bits());
        if (added)
            at->second = ApplyLegibility(rule, color);
        return at->second;
    };
}

ContrastTally::ContrastTally(ColorValue page, double threshold)
    : m_page(page), m_threshold(threshold) {}

void ContrastTally::add(ColorValue drawn, qsizetype count) {
    if (count < 1)
        return;
    // A run in the same colour reuses both figures.
    if (!m_last || *m_last != drawn) {
        m_last = drawn;
        m_lastRatio = ContrastRatio(drawn, m_page);
        m_lastLc = LightnessContrast(drawn, m_page);
    }
    ContrastFigures& f = m_figures;
    // The minimum starts at 0, so the first piece must set it regardless. f.pieces is still the
    // count before this run, hence its first index: after 5 pieces, the next run starts at 5.
    if (f.pieces == 0 || m_lastRatio < f.minRatio) {
        f.minRatio = m_lastRatio;
        f.minRatioAt = f.pieces;
    }
    // Compared by size but stored with its sign: -30 replaces 45.
    if (f.pieces == 0 || std::fabs(m_lastLc) < std::fabs(f.minLc))
        f.minLc = m_lastLc;
    // The same slack as MeetsContrast, so a colour accepted there is not counted as below here.
    if (m_lastRatio < m_threshold - 1e-9)
        f.below += count;
    f.pieces += count;
}

} // namespace huestrand
