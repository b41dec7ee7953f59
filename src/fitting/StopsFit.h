// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "gradient/Gradient.h"

#include <QtGlobal>

#include <vector>

namespace huestrand {

// Steps of a gradient in a row that show one colour, or that show none (a
// line break in terminal code), which any colour fits.
struct StepRun {
    ColorValue color;
    bool known = true;
    qsizetype count = 0;
};

// The colours of a text's steps as runs, appended in order, in bounded
// memory: past kMaxColorRuns runs no stops give them all again, and
// neighbouring runs are merged in pairs, each pair taking the colour of its
// longer run, so that the fit and its error are then those of every other
// colour change.
class ColorRuns {
public:
    static constexpr std::size_t kMaxColorRuns = std::size_t(1) << 20;

    void append(ColorValue color, qsizetype count = 1) {
        // Most steps repeat the colour before them.
        if (count > 0 && !m_runs.empty() && m_runs.back().known && m_runs.back().color == color) {
            m_runs.back().count += count;
            m_steps += count;
            return;
        }
        push({color, true, count});
    }
    void appendUnknown(qsizetype count = 1) { push({ColorValue(), false, count}); }

    const std::vector<StepRun>& runs() const { return m_runs; }
    qsizetype steps() const { return m_steps; }
    bool thinned() const { return m_thinned; }

private:
    void push(StepRun run);
    void thin();

    std::vector<StepRun> m_runs;
    qsizetype m_steps = 0;
    bool m_thinned = false;
};

// Stops in some space and hue direction that give every known colour of
// the list (one a step, in order) again, when such stops are found, the
// fewest of them, srgb where it does: stops on steps, or evenly spread ones,
// up to 64 of them, more than eight only four steps or more apart on
// average; else the few srgb stops (at most eight) that come nearest, by
// colour error in OKLab. An empty list gives black to black.
struct StopsFit {
    Gradient gradient; // its space and hue direction too
    bool exact = false;
    double maxError = 0; // the largest ΔE_OK of a colour the stops give otherwise
};
// With fewest, evenly spread stops are looked for also where srgb
// breakpoints give the colours, when fewer of them do.
StopsFit FitStops(const ColorRuns& colors, bool fewest = false);
StopsFit FitStops(const std::vector<ColorValue>& colors);

// The gradient of FitStops.
Gradient StopsForColors(const std::vector<ColorValue>& colors);

// The largest ΔE_OK between a known colour of the list and the one the
// gradient gives that step (0 when all come again).
double StopsFitError(const Gradient& gradient, const ColorRuns& colors);
double StopsFitError(const Gradient& gradient, const std::vector<ColorValue>& colors);

} // namespace huestrand
