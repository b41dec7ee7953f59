// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small helpers the colour tests share for their checks and messages.

#include "color/Oklab.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace huestrand {

// "(r, g, b)" with the given number of decimals, for a failed check's message.
inline QString DescribeRgb(Rgb c, int decimals) {
    return QStringLiteral("(%1, %2, %3)")
        .arg(c.r, 0, 'f', decimals)
        .arg(c.g, 0, 'f', decimals)
        .arg(c.b, 0, 'f', decimals);
}

// The angle between two hues in degrees, the short way round: 0 to 180.
inline double HueDistance(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

} // namespace huestrand
