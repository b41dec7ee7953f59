// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace huestrand {

// The UTF-8 of one character reference; a reference never stands for more
// than two code points.
struct CharacterReference {
    qsizetype length = 0; // bytes of the reference; 0 when there is none at p
    char utf8[8] = {};
    int utf8Length = 0;
};

// The character reference at p ('&'), read as a browser reads one in text:
// every HTML5 name (the longest that matches, the legacy ones without ';'
// too), decimal and hexadecimal numbers with or without ';'. A number that is
// zero, a surrogate or past U+10FFFF stands for U+FFFD; 0x80-0x9F for the
// windows-1252 character there.
CharacterReference ReadCharacterReference(const char* p, const char* end);

// A reference's UTF-8 is at most this many bytes longer than the reference.
inline constexpr qsizetype kReferenceGrowth = 1;

} // namespace huestrand
