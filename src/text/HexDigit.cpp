// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/HexDigit.h"

namespace huestrand {

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

namespace {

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

} // namespace

std::optional<quint32> ParseHex(QByteArrayView digits) {
    return parseHex(digits);
}

std::optional<quint32> ParseHex(QStringView digits) {
    return parseHex(digits);
}

} // namespace huestrand
