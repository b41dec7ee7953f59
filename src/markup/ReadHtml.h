// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/ReadSink.h"
#include "text/HexDigit.h"

#include <optional>

namespace huestrand {

// HTML: tags in any case and quoting, character references, <br> as a line
// break, other tags dropped, the innermost colour winning.
extern const KindReader kHtmlReader;

// Six hex digits at p as a colour, or nothing. Every piece of our own code
// has one: the digits at once, one test for all.
inline std::optional<ColorValue> HexColorAt(const char* p) {
    int bad = 0;
    quint32 v = 0;
    for (int i = 0; i < 6; ++i) {
        const int d = HexDigit(p[i]);
        bad |= d;
        v = (v << 4) | quint32(d & 15);
    }
    if (bad < 0)
        return std::nullopt;
    return RgbColor(int(v >> 16), int(v >> 8) & 255, int(v) & 255);
}

// p ('<') starts what a browser takes for a tag, a comment or a declaration.
bool StartsHtmlMarkup(const char* p, const char* end);

} // namespace huestrand
