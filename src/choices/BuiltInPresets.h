// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

namespace huestrand {

// One of the gradients that come with the program, shared by the window's
// preset list and the command line's --preset.
struct BuiltInPreset {
    const char* name;     // short ASCII name for the command line: "rainbow"
    const char* caption;  // Russian source of the caption, translated in kPresetContext
    const char* gradient; // stops, "; ", space and hue, as a stored preset holds them
};

// Translation context of the captions.
inline constexpr char kPresetContext[] = "huestrand::BuiltInPresets";

// The table, in the order the window lists it.
const QList<BuiltInPreset>& BuiltInPresets();

// The caption in the interface's language (the installed translators').
QString PresetCaption(const BuiltInPreset& preset);

// The preset named by its short name or caption in Russian or in the
// interface's language, case aside; null when none is.
const BuiltInPreset* FindBuiltInPreset(const QString& name);

} // namespace huestrand
