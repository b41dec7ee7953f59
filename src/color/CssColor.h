// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QByteArrayView>
#include <QStringView>

#include <optional>

namespace huestrand {

// One of the named colours of CSS (any case), or nothing.
std::optional<ColorValue> CssNamedColor(QByteArrayView name);

// A colour as CSS Color 4 writes it: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa",
// a bare "rrggbb" as old HTML wrote it, one of the 148 names (any case), or
// rgb(), rgba(), hsl(), hsla(), hwb(), lab(), lch(), oklab() or oklch() in
// their modern or legacy forms; surrounding spaces allowed. Channels are
// clamped as CSS clamps them, and a colour outside sRGB is brought in by
// CSS's gamut mapping. The alpha, 0 to 1, goes to *alpha when asked for.
std::optional<ColorValue> ParseCssColor(QByteArrayView text, double* alpha = nullptr);

// A colour for the gradient's stops: any that ParseCssColor takes, opaque and
// without spaces around it.
std::optional<ColorValue> ParseOpaqueCssColor(QStringView text);

// How many names CssNamedColor knows.
int CssNamedColorCount();

} // namespace huestrand
