// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace benchtext {

// Repeats the pieces in a fixed shuffled order up to about `bytes`, never
// ending inside a multi-byte sequence.
template <std::size_t N>
inline QByteArray repeatPieces(qsizetype bytes, const char* const (&pieces)[N], int step) {
    QByteArray text;
    text.reserve(bytes + 64);
    for (int i = 0; text.size() < bytes; ++i)
        text += pieces[(i * step) % int(N)];
    text.truncate(bytes);
    while (!text.isEmpty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.chop(1);
    if (!text.isEmpty() && static_cast<unsigned char>(text.back()) >= 0xC0)
        text.chop(1);
    return text;
}

} // namespace benchtext

// Mixed Latin and Cyrillic words with line breaks, about `bytes` long, never
// ending inside a multi-byte sequence.
inline QByteArray mixedText(qsizetype bytes) {
    static const char* const words[] = {"gradient ", "Привет ", "colour ", "мир ",  "forum, ",
                                        "текст. ",   "code ",   "\n",      "цвет ", "\r\n"};
    return benchtext::repeatPieces(bytes, words, 7);
}

// The mixed text with guillemets and em dashes as a forum post has them, 0.5 %
// of its code points: what sends a segmenter to the full rules now and then.
inline QByteArray forumText(qsizetype bytes) {
    static const char* const words[] = {
        "gradient ", "Привет ", "colour ",    "мир ",      "forum, ", "текст. ", "code ",
        "\n",        "цвет ",   "\r\n",       "gradient ", "Привет ", "colour ", "мир ",
        "forum, ",   "текст. ", "code ",      "\n",        "цвет ",   "\r\n",    "gradient ",
        "Привет ",   "colour ", "мир ",       "forum, ",   "текст. ", "code ",   "\n",
        "цвет ",     "\r\n",    "«цитата» — "};
    return benchtext::repeatPieces(bytes, words, 7);
}

// Emoji as people write them: ZWJ families and professions, skin tones,
// flags, a heart with its variation selector, with a few spaces between.
inline QByteArray emojiText(qsizetype bytes) {
    static const char* const pieces[] = {
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", // family
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",                             // thumbs up, tone
        "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA",                             // flag RU
        "\xF0\x9F\x87\xAE\xF0\x9F\x87\xB3",                             // flag IN
        "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBF\xE2\x80\x8D\xF0\x9F\x92\xBB", // technologist
        "\xE2\x9D\xA4\xEF\xB8\x8F",                                     // red heart
        "\xF0\x9F\x98\x80",                                             // grinning face
        " ",
        "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88", // rainbow flag
    };
    return benchtext::repeatPieces(bytes, pieces, 4);
}

// Chinese prose: ideographs with full-width punctuation and line breaks.
inline QByteArray chineseText(qsizetype bytes) {
    static const char* const pieces[] = {"渐变文字", "，", "论坛代码",   "颜色", "。",
                                         "我们的",   "\n", "每一个字符", "、",   "生成器"};
    return benchtext::repeatPieces(bytes, pieces, 3);
}

// One letter with 40000 combining accents, again and again: clusters far
// longer than any buffer a segmenter might keep.
inline QByteArray accentedText(qsizetype bytes) {
    static const QByteArray letter = "e" + QByteArray("\xCC\x81").repeated(40000) + " ";
    static const char* const pieces[] = {letter.constData()};
    return benchtext::repeatPieces(bytes, pieces, 1);
}
