// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/ColorVision.h"

#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace huestrand {

// How the colours are made readable on a page, or shown as someone sees them.
struct LegibilityRule {
    ColorValue page = colors::clWhite; // the colour the text is read on
    std::optional<double> minContrast; // each colour below it moves to reach it
    std::optional<ColorVision> vision; // then drawn as this vision sees it
    // For a kind with a few fixed colours: every colour it can draw, and the
    // one it draws for a colour. A piece is readable when what is drawn is.
    std::vector<ColorValue> palette;
    std::function<ColorValue(ColorValue)> drawn;
};

// A colour as the rule draws it. A minContrast above BestContrastOn(page)
// gives black or white, whichever reaches further. With a palette, the
// readable colour is one the palette draws as itself: the nearest one (by
// ΔE_OK) to the readable colour that reaches minContrast, or the palette's
// best when none does.
ColorValue ApplyLegibility(const LegibilityRule& rule, ColorValue color);

// The same as a writer's per-run transform, remembering the colours it has
// worked out: a gradient repeats its colours from run to run.
std::function<ColorValue(ColorValue)> LegibilityTransform(const LegibilityRule& rule);

// The figures of the colours drawn on a page.
struct ContrastFigures {
    qsizetype pieces = 0;      // colours counted
    double minRatio = 0;       // the lowest WCAG ratio
    qsizetype minRatioAt = -1; // which piece (from 0) has it
    double minLc = 0;          // the Lc nearest 0, signed as APCA signs it
    qsizetype below = 0;       // pieces under the threshold
};

// Counts the contrast of each piece drawn against the page.
class ContrastTally {
public:
    ContrastTally(ColorValue page, double threshold);

    // count pieces in a row drawn in one colour.
    void add(ColorValue drawn, qsizetype count = 1);
    const ContrastFigures& figures() const { return m_figures; }

private:
    ColorValue m_page;
    double m_threshold;
    ContrastFigures m_figures;
    std::optional<ColorValue> m_last; // pieces of one run come in a row
    double m_lastRatio = 0, m_lastLc = 0;
};

} // namespace huestrand
