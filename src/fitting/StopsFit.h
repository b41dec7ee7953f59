// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "gradient/Gradient.h"

#include <vector>

namespace huestrand {

// srgb stops that give every colour of the list (one a cluster, in order)
// again, when stops whose positions fall on clusters do; else the few stops
// (at most eight) that come nearest, by colour error in OKLab. An empty list
// gives black to black.
Gradient StopsForColors(const std::vector<ColorValue>& colors);

} // namespace huestrand
