// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fitting/StopsFit.h"
#include "gradient/Gradient.h"

namespace huestrand {

// Steps read from 256-colour terminal code: the stops are exact when the
// colour the writer draws from the palette for each step's colour
// (NearestAnsi256) is the one read. Evenly spread stops on the colours
// read, the fewest in any space, where they are so and fewer than the
// given fit's, or moved to be; else the fit where it is so; else
// the best of them, or the fit, with its stop colours moved one channel
// at a time while fewer steps come out otherwise. The result is never
// further off than the fit, counted in steps drawn otherwise.
Gradient PaletteStops(const ColorRuns& colors, const Gradient& fit);

// The known steps the writer draws in another palette colour.
qsizetype PaletteMisses(const Gradient& gradient, const ColorRuns& colors);

// The largest ΔE_OK between a known colour of the list and the palette
// colour the writer draws for that step (0 when every one comes again).
double PaletteStopsError(const Gradient& gradient, const ColorRuns& colors);

} // namespace huestrand
