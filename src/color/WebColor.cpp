// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"

#include "text/HexDigit.h"

namespace huestrand {

std::optional<ColorValue> ParseWebColor(QStringView text) {
    const bool hash = text.startsWith(QLatin1Char('#'));
    const QStringView digits = hash ? text.mid(1) : text;
    int value[6];
    if (digits.size() == 6) {
        for (int i = 0; i < 6; ++i)
            value[i] = HexDigit(digits[i]);
    } else if (hash && digits.size() == 3) {
        // #rgb stands for #rrggbb.
        for (int i = 0; i < 3; ++i)
            value[2 * i] = value[2 * i + 1] = HexDigit(digits[i]);
    } else {
        return std::nullopt;
    }
    for (int v : value) {
        if (v < 0)
            return std::nullopt;
    }
    return RgbColor(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]);
}

QString FormatWebColor(ColorValue color) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    const int channels[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
    QString text(7, QLatin1Char('#'));
    for (int k = 0; k < 3; ++k) {
        text[1 + 2 * k] = QChar(kDigits[channels[k] >> 4]);
        text[2 + 2 * k] = QChar(kDigits[channels[k] & 15]);
    }
    return text;
}

} // namespace huestrand
