// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Legibility.h"

#include "color/Contrast.h"
#include "color/ReadableColor.h"

#include <cmath>
#include <memory>
#include <unordered_map>

namespace huestrand {

ColorValue ApplyLegibility(const LegibilityRule& rule, ColorValue color) {
    if (rule.minContrast) {
        const std::optional<ColorValue> readable =
            ReadableColor(color, rule.page, *rule.minContrast);
        if (readable)
            color = *readable;
        else
            color = ContrastRatio(colors::clBlack, rule.page) >=
                            ContrastRatio(colors::clWhite, rule.page)
                        ? colors::clBlack
                        : colors::clWhite;
    }
    if (rule.vision)
        color = SimulateColorVision(*rule.vision, color);
    return color;
}

std::function<ColorValue(ColorValue)> LegibilityTransform(const LegibilityRule& rule) {
    // Shared, so that the copies a writer keeps of its options share the work.
    auto cache = std::make_shared<std::unordered_map<std::uint32_t, ColorValue>>();
    return [rule, cache](ColorValue color) {
        const auto [at, added] = cache->try_emplace(color.bits());
        if (added)
            at->second = ApplyLegibility(rule, color);
        return at->second;
    };
}

ContrastTally::ContrastTally(ColorValue page, double threshold)
    : m_page(page), m_threshold(threshold) {}

void ContrastTally::add(ColorValue drawn) {
    if (!m_last || *m_last != drawn) {
        m_last = drawn;
        m_lastRatio = ContrastRatio(drawn, m_page);
        m_lastLc = LightnessContrast(drawn, m_page);
    }
    ContrastFigures& f = m_figures;
    if (f.pieces == 0 || m_lastRatio < f.minRatio) {
        f.minRatio = m_lastRatio;
        f.minRatioAt = f.pieces;
    }
    if (f.pieces == 0 || std::fabs(m_lastLc) < std::fabs(f.minLc))
        f.minLc = m_lastLc;
    if (m_lastRatio < m_threshold - 1e-9)
        ++f.below;
    ++f.pieces;
}

} // namespace huestrand
