// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QStringView>

namespace huestrand {

// The blanks a line of a registry export or a list of stops may carry around
// its words: spaces and tabs only; line breaks and other white space stay.
constexpr bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

inline QStringView TrimBlanksLeft(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.mid(i);
}

inline QStringView TrimBlanksRight(QStringView s) {
    qsizetype n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return s.left(n);
}

inline QStringView TrimBlanks(QStringView s) {
    return TrimBlanksRight(TrimBlanksLeft(s));
}

// CSS's white space, line breaks included: a list of stops pasted from a file
// or wrapped in the shell has them.
constexpr bool IsCssSpace(QChar c) {
    return IsBlank(c) || c == u'\n' || c == u'\r' || c == u'\f';
}

inline QStringView TrimCssSpace(QStringView s) {
    while (!s.isEmpty() && IsCssSpace(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && IsCssSpace(s.back()))
        s.chop(1);
    return s;
}

} // namespace huestrand
