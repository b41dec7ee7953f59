// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QString>

#include <optional>

namespace huestrand {

// The look of one text box, as stored between runs.
struct TextBoxLook {
    ColorValue color = colors::clWindow; // background
    ColorValue fontColor = colors::clWindowText;
    qint32 fontSize = 10; // points
    QString fontName;
    bool bold = false;
    bool italic = false;
};

// What a load found for one box; a field left empty was not stored and
// leaves that property of the box alone, except the style: it is rebuilt from
// the two flags, and a flag not stored counts as false.
struct PendingTextBoxLook {
    std::optional<ColorValue> color;
    std::optional<ColorValue> fontColor;
    std::optional<qint32> fontSize;
    std::optional<QString> fontName;
    std::optional<bool> bold;
    std::optional<bool> italic;
};

} // namespace huestrand
