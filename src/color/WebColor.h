// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace huestrand {

// A web colour, red first: "#rrggbb", "rrggbb" or "#rgb", any case.
std::optional<ColorValue> ParseWebColor(QStringView text);

// "#rrggbb", lowercase, from the low three bytes.
QString FormatWebColor(ColorValue color);

} // namespace huestrand
