// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QStringView>

#include <optional>

namespace huestrand {

// The value of one hex digit, any case; -1 for anything else (non-ASCII
// digits included).
int HexDigit(QChar c);

// The readers of code parse a colour a piece, so bytes go through a table.
struct HexDigitTable {
    signed char value[256];
    constexpr HexDigitTable() : value() {
        for (int i = 0; i < 256; ++i)
            value[i] = static_cast<signed char>(i >= '0' && i <= '9'   ? i - '0'
                                                : i >= 'a' && i <= 'f' ? i - 'a' + 10
                                                : i >= 'A' && i <= 'F' ? i - 'A' + 10
                                                                       : -1);
    }
};
inline constexpr HexDigitTable kHexDigits;

inline int HexDigit(char c) {
    return kHexDigits.value[static_cast<unsigned char>(c)];
}

// The one hex encoder: the two digits of every byte value, kept as a table
// because the code writers put one pair a channel for every piece.
struct HexPairTable {
    char lower[512];
    char upper[512];
    constexpr HexPairTable() : lower(), upper() {
        constexpr char kLower[] = "0123456789abcdef";
        constexpr char kUpper[] = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) {
            lower[2 * i] = kLower[i >> 4];
            lower[2 * i + 1] = kLower[i & 15];
            upper[2 * i] = kUpper[i >> 4];
            upper[2 * i + 1] = kUpper[i & 15];
        }
    }
};
inline constexpr HexPairTable kHexPairs;

// The two digits of byte value v at out.
inline void PutHexPair(char* out, int v, bool upper = false) {
    const char* pair = (upper ? kHexPairs.upper : kHexPairs.lower) + 2 * v;
    out[0] = pair[0];
    out[1] = pair[1];
}

// The one hex parser: 1 to 8 digits, any case, and nothing else.
namespace detail {
template <typename View> std::optional<quint32> parseHex(View digits) {
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 v = 0;
    for (const auto c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | quint32(d);
    }
    return v;
}
} // namespace detail

inline std::optional<quint32> ParseHex(QByteArrayView digits) {
    return detail::parseHex(digits);
}
inline std::optional<quint32> ParseHex(QStringView digits) {
    return detail::parseHex(digits);
}

} // namespace huestrand
