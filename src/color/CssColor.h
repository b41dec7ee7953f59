// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QByteArrayView>

#include <optional>

namespace huestrand {

// One of the named colours of CSS (any case), or nothing.
std::optional<ColorValue> CssNamedColor(QByteArrayView name);

// A colour as pasted markup writes it: "#rgb", "#rrggbb" (an alpha digit or
// pair after them is ignored), a bare "rrggbb", "rgb(r, g, b)" or "rgba(...)"
// with numbers or percentages, or a CSS name; surrounding spaces allowed.
std::optional<ColorValue> ParseCssColor(QByteArrayView text);

// How many names CssNamedColor knows.
int CssNamedColorCount();

} // namespace huestrand
