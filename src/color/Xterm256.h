// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

namespace huestrand {

// Colour n (0..255) of the 256-colour terminal palette: 0-15 the system
// colours as xterm sets them by default, 16-231 the 6x6x6 cube with levels
// 0, 95, 135, 175, 215, 255, and 232-255 the greys 8, 18, ..., 238.
ColorValue Xterm256Color(int n);

// The index (16..255) nearest to the colour by ΔE_OK; the system colours
// 0-15 are never chosen.
int NearestAnsi256(ColorValue color);

} // namespace huestrand
