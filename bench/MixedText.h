#pragma once

#include <QByteArray>

// Mixed Latin and Cyrillic words with line breaks, about `bytes` long, never
// ending inside a multi-byte sequence.
inline QByteArray mixedText(qsizetype bytes) {
    static const char* const words[] = {"gradient ", "Привет ", "colour ", "мир ",  "forum, ",
                                        "текст. ",   "code ",   "\n",      "цвет ", "\r\n"};
    QByteArray text;
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes; ++i)
        text += words[(i * 7) % 10];
    text.truncate(bytes);
    while (!text.isEmpty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.chop(1);
    if (!text.isEmpty() && static_cast<unsigned char>(text.back()) >= 0xC0)
        text.chop(1);
    return text;
}
