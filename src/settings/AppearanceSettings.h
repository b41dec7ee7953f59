// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/TextBoxLook.h"

#include <QString>

namespace huestrand {

class RegistryStore;

// Key of the twelve appearance values, relative to the user's root.
inline const QString kSettingsKeyPath = QStringLiteral("Software\\Velmora\\Huestrand\\");

enum class LoadResult {
    NoKey,     // first run: nothing stored, nothing to apply
    Loaded,    // apply the pending looks, input box first
    ReadError, // report the damaged store; apply nothing
};

// Reads the stored looks of the input box and the code box. Both are cleared
// first; on ReadError they stay empty and nothing is applied.
LoadResult LoadSettings(RegistryStore& registry, PendingTextBoxLook& inputBox,
                        PendingTextBoxLook& codeBox);

// Writes all twelve values, input box first; false when a write failed (the
// caller reports it). Values written before the failure stay written.
bool SaveSettings(RegistryStore& registry, const TextBoxLook& inputBox, const TextBoxLook& codeBox);

// Applies a loaded look to a box's look in the order the window applies it:
// colours, font name (an empty one leaves the face alone), size, and the style
// rebuilt from the flags, so a flag not stored means plain.
void ApplyPendingLook(const PendingTextBoxLook& pending, TextBoxLook& look);

} // namespace huestrand
