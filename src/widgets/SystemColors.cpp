// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/SystemColors.h"

namespace huestrand {

// Turns stored colour values into screen colours and back. An explicit value is unpacked into its
// three components; a system one is looked up by its low byte, so 5 gives the palette's Base.
// Lookups use the Active group, whatever state a widget is in, except grey text, which is the
// Disabled text colour.
QColor ResolveColor(ColorValue color, const QPalette& palette) {
    if (!IsSystemColor(color))
        return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    switch (color.bits() & 0xFF) {
    case 5: // window background
        return palette.color(QPalette::Active, QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::Active, QPalette::Text);
    case 15: // button face
        return palette.color(QPalette::Active, QPalette::Button);
    case 18: // button text
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case 13: // highlight
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 14: // highlighted text
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 16: // button shadow
        return palette.color(QPalette::Active, QPalette::Dark);
    case 20: // button highlight
        return palette.color(QPalette::Active, QPalette::Light);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 23: // info text
        return palette.color(QPalette::Active, QPalette::ToolTipText);
    case 24: // info background
        return palette.color(QPalette::Active, QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

// The conversion comes first because a QColor may hold HSV or CMYK. The result is a fixed colour:
// a system value passed through ResolveColor and back no longer follows the palette.
ColorValue ToColorValue(const QColor& color) {
    const QColor rgb = color.toRgb();
    return RgbColor(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace huestrand
