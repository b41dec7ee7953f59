// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/Oklab.h"

#include <QtGlobal>

#include <vector>

namespace huestrand {

// Several neighbouring clusters drawn under one tag: clusters [first, first + count),
// all in `color`; maxError is the largest ΔE_OK between one of their exact colours and
// the colour they are drawn in.
struct ColorRun {
    qsizetype first = 0;
    qsizetype count = 0;
    ColorValue color;
    double maxError = 0;
};

// The 8-bit colour that keeps the largest ΔE_OK to the given exact colours smallest,
// and that error. It starts at the centre of their smallest enclosing ball in OKLab
// and walks the 8-bit lattice around it while the error falls, then tries every colour
// close enough to the centre to do better still. No colours: black, 0.
ColorValue BestRunColor(const Oklab* targets, qsizetype count, double* maxError);

// Neighbours share a run while every cluster in it stays within ΔE_OK <= maxDeltaE
// of the run's colour; left to right, each run as long as it can be. A lone cluster is
// always a run of its own, whatever its rounding error, so with 0 only clusters whose
// exact colours are 8-bit colours already (and equal) merge, and clusters that round to
// the same colour merge once maxDeltaE covers their rounding errors.
std::vector<ColorRun> MergeRuns(const std::vector<Oklab>& targets, double maxDeltaE);

// At most maxRuns contiguous runs (at least one) whose largest colour error is as small
// as the search finds: the smallest threshold whose greedy split fits the budget, found
// to 0.1 %. With room for every cluster, each gets its own nearest colour. A run begins
// at each of the starts (ascending indices) when the budget has room for them all,
// for code where a tag there costs nothing more.
std::vector<ColorRun> FitRuns(const std::vector<Oklab>& targets, qsizetype maxRuns,
                              const std::vector<qsizetype>& starts = {});

// The largest maxError of the runs (0 for none).
double LargestError(const std::vector<ColorRun>& runs);

} // namespace huestrand
