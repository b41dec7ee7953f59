// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/BuiltInPresets.h"

#include <QCoreApplication>

namespace huestrand {

// Keeps a fixed table of named gradients and finds one by its name. The table is built on the
// first call and lives as long as the program, so the pointers the search hands out stay valid.
// Captions are stored in Russian and only marked for translation; the lookup happens at each call,
// so a caption follows the translators installed at that moment.
const QList<BuiltInPreset>& BuiltInPresets() {
    static const QList<BuiltInPreset> presets = {
        {"rainbow", QT_TRANSLATE_NOOP("huestrand::BuiltInPresets", "Радуга"),
         "#ff0000, #ffa500, #ffff00, #00c000, #0080ff, #8000ff; oklch"},
        {"sunset", QT_TRANSLATE_NOOP("huestrand::BuiltInPresets", "Закат"),
         "#ffb347, #ff5e62, #7b2ff7; oklab"},
        {"sea", QT_TRANSLATE_NOOP("huestrand::BuiltInPresets", "Море"),
         "#0b3d91, #00a6c8, #3ddc97; oklab"},
        {"fire", QT_TRANSLATE_NOOP("huestrand::BuiltInPresets", "Огонь"),
         "#8b0000, #ff4500, #ffd700; oklab"},
        {"ice", QT_TRANSLATE_NOOP("huestrand::BuiltInPresets", "Лёд"), "#1e3c72, #7ec8e3; oklab"},
        {"black-white", QT_TRANSLATE_NOOP("huestrand::BuiltInPresets", "Чёрно-белый"),
         "#000000, #ffffff; srgb"},
    };
    return presets;
}

QString PresetCaption(const BuiltInPreset& preset) {
    return QCoreApplication::translate(kPresetContext, preset.caption);
}

const BuiltInPreset* FindBuiltInPreset(const QString& name) {
    for (const BuiltInPreset& preset : BuiltInPresets()) {
        // Three spellings are tried for each row: "sea", "SEA" and "Море" all find the same
        // preset. With no translator installed the last two candidates are equal.
        for (const QString& candidate :
             {QString::fromLatin1(preset.name), QString::fromUtf8(preset.caption),
              PresetCaption(preset)}) {
            if (name.compare(candidate, Qt::CaseInsensitive) == 0)
                return &preset;
        }
    }
    return nullptr;
}

} // namespace huestrand
