// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fitting/StopsFit.h"

namespace huestrand {

// FitStops for steps whose first or last ones may show no colour (the line
// breaks at the ends of terminal code): any colour fits those, so the
// stops need not reach them. Stops no step shows are left out, a first or
// last stop then taking a position inside; in srgb the colour of an end
// stop that no step shows is found from the steps its segment gives.
StopsFit FitStopsOpenEnds(const ColorRuns& colors, bool fewest = false);

} // namespace huestrand
