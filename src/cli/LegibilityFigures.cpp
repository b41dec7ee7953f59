// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/LegibilityFigures.h"

#include "cli/CliWords.h"
#include "color/WebColor.h"

#include <cmath>
#include <vector>

namespace huestrand {
namespace {

// Turns the code report and the gradient's stops into text for the command line: a run of
// key=value figures, and a translated warning for each merged pair found. Both public functions
// copy the stop colours in gradient order through stopColors, then hand them to SmallestStepSeen,
// one for its return value and the other for the list it fills. The order must be kept, because
// adjacent entries of that vector are what gets compared.
std::vector<ColorValue> stopColors(const CodeSettings& settings) {
    std::vector<ColorValue> colors;
    for (const GradientStop& stop : settings.gradient.stops)
        colors.push_back(stop.color);
    return colors;
}

} // namespace

QString LegibilityFigures(const CodeSettings& settings, const CodeReport& report) {
    const ContrastFigures& c = report.contrast;
    QString line;
    // With no pieces the three contrast keys are still written, so the line has the same keys in
    // both cases.
    if (c.pieces == 0) {
        line = QStringLiteral(" min_contrast=none min_lc=none below=0");
    } else {
        // Cut, not rounded: a ratio just under 4.5 must not read as 4.50.
        line = QStringLiteral(" min_contrast=%1@%2:%3 min_lc=%4 below=%5")
                   .arg(std::floor(c.minRatio * 100) / 100, 0, 'f', 2)
                   .arg(report.weakestAt + 1)
                   .arg(QString::fromUtf8(report.weakest))
                   .arg(c.minLc, 0, 'f', 1)
                   .arg(c.below);
    }
    // Added in both cases, as it depends on the stops alone; fewer than two stops give 0.0000.
    return line + QStringLiteral(" cvd_min_step=%1")
                      .arg(SmallestStepSeen(stopColors(settings)), 0, 'f', 4);
}

QStringList MergedStopsWarnings(const CodeSettings& settings) {
    const std::vector<ColorValue> colors = stopColors(settings);
    std::vector<MergedNeighbours> merged;
    // Only the list matters here. One pair can be in it several times, once for each vision that
    // merges it.
    SmallestStepSeen(colors, &merged);
    QStringList warnings;
    for (const MergedNeighbours& m : merged) {
        // The index counts from 0 and the message from 1: first = 0 names stops 1 and 2 and reads
        // colors[0] and colors[1].
        const std::size_t i = std::size_t(m.first);
        warnings << CliWords::tr("предупреждение: опорные цвета %1 (%2) и %3 (%4) при %5 "
                                 "выглядят одинаково (ΔE OK %6, меньше %7)")
                        .arg(m.first + 1)
                        .arg(FormatWebColor(colors[i]))
                        .arg(m.first + 2)
                        .arg(FormatWebColor(colors[i + 1]))
                        .arg(ColorVisionName(m.vision))
                        .arg(m.distance, 0, 'f', 4)
                        .arg(kJustNoticeableDifference);
    }
    return warnings;
}

} // namespace huestrand
