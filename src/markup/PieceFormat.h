// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/CodeKind.h"

#include <iterator>
#include <string_view>

namespace huestrand {

// How one tagged piece of markup is written: open + "rrggbb" + middle +
// characters + close. The one table both writers read.
struct PieceFormat {
    CodeKind code;
    TagKind tag; // ignored where the code has no tag choice
    bool hasTagChoice;
    std::string_view open;
    std::string_view middle;
    std::string_view close;

    // Bytes of one piece beyond its characters (all ASCII, so code points too).
    constexpr qsizetype overhead() const {
        return qsizetype(open.size() + 6 + middle.size() + close.size());
    }
};

inline constexpr PieceFormat kPieceFormats[] = {
    {CodeKind::HtmlDoubleQuoted, TagKind::FontTag, true, "<font color=\"#", "\">", "</font>"},
    {CodeKind::HtmlDoubleQuoted, TagKind::SpanTag, true, "<span style=\"color:#", "\">", "</span>"},
    {CodeKind::HtmlSingleQuoted, TagKind::FontTag, true, "<font color='#", "'>", "</font>"},
    {CodeKind::HtmlSingleQuoted, TagKind::SpanTag, true, "<span style='color:#", "'>", "</span>"},
    {CodeKind::HtmlUnquoted, TagKind::FontTag, true, "<font color=#", ">", "</font>"},
    {CodeKind::HtmlUnquoted, TagKind::SpanTag, true, "<span style=color:#", ">", "</span>"},
    {CodeKind::BBCode, TagKind::FontTag, false, "[color=#", "]", "[/color]"},
};

inline constexpr int kPieceFormatCount = int(std::size(kPieceFormats));

// Index into kPieceFormats, or -1 when the code kind has no piece format.
constexpr int PieceFormatIndex(CodeKind code, TagKind tag) {
    if (tag != TagKind::FontTag) // any other value is the span tag
        tag = TagKind::SpanTag;
    for (int i = 0; i < kPieceFormatCount; ++i) {
        const PieceFormat& f = kPieceFormats[i];
        if (f.code == code && (!f.hasTagChoice || f.tag == tag))
            return i;
    }
    return -1;
}

} // namespace huestrand
