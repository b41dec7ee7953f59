// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

#include <cstring>

namespace huestrand {

// Markup is matched byte by byte, without the locale: only ASCII letters
// change case and only ASCII blanks are white space.

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// White space as HTML and CSS count it.
constexpr bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

inline QByteArrayView TrimAsciiSpace(QByteArrayView s) {
    while (!s.isEmpty() && IsAsciiSpace(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && IsAsciiSpace(s.back()))
        s.chop(1);
    return s;
}

// s equals lowerText, which is given in lowercase, in any case of its letters.
inline bool EqualsNoCase(QByteArrayView s, const char* lowerText) {
    const qsizetype n = qsizetype(std::strlen(lowerText));
    if (s.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (AsciiLower(s[i]) != lowerText[i])
            return false;
    }
    return true;
}

} // namespace huestrand
