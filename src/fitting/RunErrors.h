// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/Oklab.h"
#include "fitting/RunFitting.h"
#include "gradient/Gradient.h"

#include <vector>

namespace huestrand {

// The largest ΔE_OK between a piece's exact colour (sampler.exactAt) and
// drawn[k], the colour of the run k it lies in, for runs that tile the
// pieces of a gradient interpolated in sRGB: the same figure as measuring
// every piece, found from a few of them. Along a stretch without a stop each
// channel's light changes one way only, which bounds the colours between two
// pieces by a box; only where that bound passes the largest error found so
// far are the pieces between measured.
double LargestSrgbRunError(const GradientSampler& sampler, const std::vector<ColorRun>& runs,
                           const std::vector<Oklab>& drawn);

} // namespace huestrand
