// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"

#include "text/HexDigit.h"

namespace huestrand {

namespace {

// Turns hex digits into colours and back: the exported parsers all end in this one template, which
// takes byte and UTF-16 views alike, and the writers put out one channel at a time, red first.
template <typename View> std::optional<ColorValue> parseHexColor(View digits) {
    if (digits.size() != 3 && digits.size() != 6)
        return std::nullopt;
    const std::optional<quint32> v = ParseHex(digits);
    if (!v)
        return std::nullopt;
    if (digits.size() == 3) {
        const int r = int(*v >> 8), g = int(*v >> 4) & 15, b = int(*v) & 15;
        // Times 17 doubles a hex digit: a is 10, and 170 is aa.
        return RgbColor(r * 17, g * 17, b * 17);
    }
    // Red needs no mask, since six digits fill at most 24 bits.
    return RgbColor(int(*v >> 16), int(*v >> 8) & 255, int(*v) & 255);
}

} // namespace

std::optional<ColorValue> ParseHexColor(QByteArrayView digits) {
    return parseHexColor(digits);
}

std::optional<ColorValue> ParseHexColor(QStringView digits) {
    return parseHexColor(digits);
}

std::optional<ColorValue> ParseWebColor(QStringView text) {
    const bool hash = text.startsWith(QLatin1Char('#'));
    const QStringView digits = hash ? text.mid(1) : text;
    // #rgb stands for #rrggbb; without the hash only six digits are a colour.
    if (!hash && digits.size() != 6)
        return std::nullopt;
    return ParseHexColor(digits);
}

void PutHexColor(ColorValue color, char* out, bool upper) {
    PutHexPair(out, RedOf(color), upper);
    PutHexPair(out + 2, GreenOf(color), upper);
    PutHexPair(out + 4, BlueOf(color), upper);
}

QString FormatWebColor(ColorValue color) {
    char text[7] = {'#'};
    PutHexColor(color, text + 1);
    // The array has no room for a terminating null, so the length is passed.
    return QString::fromLatin1(text, 7);
}

} // namespace huestrand
