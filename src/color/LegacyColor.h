// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QByteArrayView>

#include <optional>

namespace huestrand {

// A colour as a browser reads the old colour attributes of HTML (the font
// element's color, a body's bgcolor), given their UTF-8 value: not as CSS
// but by the legacy rules, under which almost any text is a colour
// ("chucknorris" is #c00000, "ff0000" red, "#fff" white). The empty value
// and "transparent" are none, so the text keeps the colour around it.
// Ill-formed UTF-8 counts as U+FFFD for each maximal bad sequence.
std::optional<ColorValue> ParseLegacyColor(QByteArrayView utf8);

} // namespace huestrand
