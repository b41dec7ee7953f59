// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QRandomGenerator>

#include <iterator>

namespace huestrand {

// Text whose cuts fall in and next to the places that join or that a writer
// treats apart: line breaks, letters of two, three and four bytes, combining
// marks, emoji sequences, invalid bytes, HTML's specials, a terminal's own
// escape sequences.
inline QByteArray JoiningText(QRandomGenerator& random, qsizetype bytes) {
    static const char* const pool[] = {"ab",
                                       "x",
                                       " ",
                                       "\r\n",
                                       "\r",
                                       "\n",
                                       "\n\n",
                                       "Я",
                                       "ёж",
                                       "中",
                                       "e\xCC\x81\xCC\x82",
                                       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                       "\xF0\x9F\x91\xA7",
                                       "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA",
                                       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                       "\xE2\x80\x94",
                                       "\xC2\xAB",
                                       "\xFF",
                                       "\t",
                                       "&<>\"'",
                                       "\x1B[31m",
                                       "\x1B[0m",
                                       ",x"};
    QByteArray text;
    while (text.size() < bytes)
        text += pool[random.bounded(int(std::size(pool)))];
    text.truncate(bytes);
    return text;
}

// Short words at both ends around a long Cyrillic middle with no place a
// scan in parts may cut, so that one part's code outgrows any buffer.
inline QByteArray TextWithALongUncutMiddle() {
    return QByteArray("ab cd, ").repeated(300) + QByteArray("мир цвет\r\n").repeated(20000) +
           QByteArray("ef gh, ").repeated(300);
}

} // namespace huestrand
