// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QColor>
#include <QPalette>

namespace huestrand {

// The on-screen colour of a colour value: explicit colours as they are,
// system colours (top bit set) from the palette. Unknown system colours
// fall back to the window text colour.
QColor ResolveColor(ColorValue color, const QPalette& palette);

// An explicit colour value for a QColor (alpha dropped).
ColorValue ToColorValue(const QColor& color);

} // namespace huestrand
