// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace huestrand {

// A web colour, red first: "#rrggbb", "rrggbb" or "#rgb", any case.
std::optional<ColorValue> ParseWebColor(QStringView text);

// "#rrggbb", lowercase, from the low three bytes.
QString FormatWebColor(ColorValue color);

// The colour's six digits "rrggbb" at out, lowercase unless upper.
void PutHexColor(ColorValue color, char* out, bool upper = false);

// Six hex digits "rrggbb", or three "rgb" standing for "rrggbb", any case.
std::optional<ColorValue> ParseHexColor(QByteArrayView digits);
std::optional<ColorValue> ParseHexColor(QStringView digits);

} // namespace huestrand
