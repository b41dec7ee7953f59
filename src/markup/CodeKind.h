// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace huestrand {

// The kind of markup; the values follow the order the window lists the kinds in.
enum class CodeKind : int {
    HtmlDoubleQuoted = 0,
    HtmlSingleQuoted = 1,
    HtmlUnquoted = 2,
    BBCode = 3,
    Ansi = 4,     // 24-bit terminal colour
    Ansi256 = 5,  // the terminal's 240 fixed colours
    Template = 6, // the user's own syntax
};

// The HTML tag; the values follow the order the window lists the tags in.
enum class TagKind : int {
    FontTag = 0,
    SpanTag = 1,
};

} // namespace huestrand
