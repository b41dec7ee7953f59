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
    // Where gradient text is pasted beyond the web and the terminal.
    McHex = 7,        // the game's plugins: &#rrggbb
    McSection = 8,    // the game's server: §x§r§r§g§g§b§b
    McAmpersand = 9,  // the same typed in config files: &x&r&r&g&g&b&b
    MiniMessage = 10, // chat-formatting markup: <#rrggbb>
    McJson = 11,      // the game's JSON text components
    Discord = 12,     // a chat's ansi code block, eight colours
    Irc = 13,         // IRC's sixteen colours
    Latex = 14,       // xcolor's \textcolor
    Pango = 15,       // the desktop's markup
};

// The kinds read on a dark page: the terminal's and the chat's ansi blocks,
// whose page is dark. IRC clients differ, and the classic one is white.
constexpr bool IsTerminalKind(CodeKind kind) {
    return kind == CodeKind::Ansi || kind == CodeKind::Ansi256 || kind == CodeKind::Discord;
}

// The HTML tag; the values follow the order the window lists the tags in.
enum class TagKind : int {
    FontTag = 0,
    SpanTag = 1,
};

} // namespace huestrand
