// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/ReadSink.h"

#include <optional>

namespace huestrand {

// HTML: tags in any case and quoting, character references, <br> as a line
// break, other tags dropped, the innermost colour winning.
extern const KindReader kHtmlReader;

// Six hex digits at p as a colour, or nothing.
std::optional<ColorValue> HexColorAt(const char* p);

// p ('<') starts what a browser takes for a tag, a comment or a declaration.
bool StartsHtmlMarkup(const char* p, const char* end);

} // namespace huestrand
