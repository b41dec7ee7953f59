// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/LegacyColor.h"

#include "color/CssColor.h"
#include "color/WebColor.h"
#include "text/Ascii.h"
#include "text/HexDigit.h"

#include <unicode/utf8.h>

#include <algorithm>

namespace huestrand {
namespace {

// Characters kept of the value before it is split.
constexpr int kMaxLength = 128;

bool isHex(char c) {
    return HexDigit(c) >= 0;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::optional<ColorValue> ParseLegacyColor(QByteArrayView utf8) {
    if (utf8.isEmpty())
        return std::nullopt;
    // White space alone is no empty value: it comes out black.
    const QByteArrayView input = TrimAsciiSpace(utf8);
    if (EqualsNoCase(input, "transparent"))
        return std::nullopt;
    // Every name starts with a letter.
    if (!input.isEmpty() && isLetter(input[0])) {
        if (const std::optional<ColorValue> named = CssNamedColor(input))
            return named;
    }
    if (input.size() == 4 && input[0] == '#' && isHex(input[1]) && isHex(input[2]) &&
        isHex(input[3])) {
        return RgbColor(HexDigit(input[1]) * 17, HexDigit(input[2]) * 17, HexDigit(input[3]) * 17);
    }

    // "#rrggbb", as most code writes it: what the steps below make of it.
    if (input.size() == 7 && input[0] == '#') {
        if (const std::optional<ColorValue> hex = ParseHexColor(input.sliced(1)))
            return hex;
    }

    // The value as the rules count it, in UTF-16 code units: a character past
    // U+FFFF stands for "00", any other that is not ASCII for one character
    // that is no hex digit. Cut at 128.
    char digits[kMaxLength + 2];
    int length = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
    const int32_t byteCount = int32_t(std::min<qsizetype>(input.size(), 4 * kMaxLength));
    for (int32_t i = 0; i < byteCount && length < kMaxLength;) {
        UChar32 c;
        U8_NEXT_OR_FFFD(bytes, i, byteCount, c);
        if (c > 0xFFFF) {
            digits[length++] = '0';
            digits[length++] = '0';
        } else {
            digits[length++] = c < 0x80 ? char(c) : 'x';
        }
    }
    length = std::min(length, kMaxLength);

    const char* first = digits;
    if (length > 0 && *first == '#')
        ++first, --length;
    char padded[kMaxLength + 2];
    for (int i = 0; i < length; ++i)
        padded[i] = isHex(first[i]) ? first[i] : '0';
    while (length == 0 || length % 3 != 0)
        padded[length++] = '0';

    // Three equal components; of long ones the last eight characters, then
    // leading zeros that all three share, then the first two.
    int size = length / 3;
    int skip = size > 8 ? size - 8 : 0;
    size -= skip;
    while (size > 2 && padded[skip] == '0' && padded[length / 3 + skip] == '0' &&
           padded[2 * (length / 3) + skip] == '0')
        ++skip, --size;
    size = std::min(size, 2);
    int channel[3];
    for (int k = 0; k < 3; ++k) {
        const char* component = padded + k * (length / 3) + skip;
        channel[k] = 0;
        for (int i = 0; i < size; ++i)
            channel[k] = channel[k] * 16 + HexDigit(component[i]);
    }
    return RgbColor(channel[0], channel[1], channel[2]);
}

} // namespace huestrand
