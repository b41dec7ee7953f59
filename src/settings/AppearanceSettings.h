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
    ReadError, // show the read-error box; apply nothing
};

// Reads the stored looks of the input box (ish) and the code box (code).
// Both are cleared first; on ReadError they stay empty and nothing is applied.
LoadResult LoadSettings(RegistryStore& registry, PendingTextBoxLook& ish, PendingTextBoxLook& code);

// Writes all twelve values, input box first; false when a write failed (show
// the write-error box). Values written before the failure stay written.
bool SaveSettings(RegistryStore& registry, const TextBoxLook& ish, const TextBoxLook& code);

// Applies a loaded look to a box's look in the order the window applies it:
// colours, font name (an empty one leaves the face alone), size, and the style
// rebuilt from the flags, so a flag not stored means plain.
void ApplyPendingLook(const PendingTextBoxLook& pending, TextBoxLook& look);

// The two message boxes' captions and texts.
QString ReadErrorCaption();
QString ReadErrorText();
QString WriteErrorCaption();
QString WriteErrorText();

} // namespace huestrand
