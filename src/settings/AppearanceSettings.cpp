// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/AppearanceSettings.h"

#include "store/RegistryStore.h"

#include <exception>

namespace huestrand {

namespace {

// Value names join a box prefix and a property.
QString name(const QString& box, const char* property) {
    return box + QLatin1StringView(property);
}

// Fills only the fields whose values are stored and leaves the others unset, so ApplyPendingLook
// can tell a missing value from a stored 0 or false. Read errors are not caught here; they end the
// whole load in LoadSettings.
void readLook(RegistryStore& reg, const QString& box, PendingTextBoxLook& look) {
    if (reg.valueExists(name(box, "Color")))
        look.color = ColorValue(reg.readInteger(name(box, "Color")));
    if (reg.valueExists(name(box, "FontColor")))
        look.fontColor = ColorValue(reg.readInteger(name(box, "FontColor")));
    if (reg.valueExists(name(box, "FontSize")))
        look.fontSize = reg.readInteger(name(box, "FontSize"));
    if (reg.valueExists(name(box, "FontName")))
        look.fontName = reg.readString(name(box, "FontName"));
    if (reg.valueExists(name(box, "FontStyleBold")))
        look.bold = reg.readBool(name(box, "FontStyleBold"));
    if (reg.valueExists(name(box, "FontStyleItalic")))
        look.italic = reg.readBool(name(box, "FontStyleItalic"));
}

void writeLook(RegistryStore& reg, const QString& box, const TextBoxLook& look) {
    // The bits go in as a signed 32-bit number, so a colour with the top bit set is stored as a
    // negative one: 0xFF00000F becomes -16777201.
    reg.writeInteger(name(box, "Color"), qint32(look.color.bits()));
    reg.writeInteger(name(box, "FontColor"), qint32(look.fontColor.bits()));
    reg.writeInteger(name(box, "FontSize"), look.fontSize);
    reg.writeString(name(box, "FontName"), look.fontName);
    reg.writeBool(name(box, "FontStyleBold"), look.bold);
    reg.writeBool(name(box, "FontStyleItalic"), look.italic);
}

// On an error path the key is closed as well; a second failure adds nothing.
void closeQuietly(RegistryStore& reg) {
    // Runs inside the callers' error handlers, so nothing may escape: an exception from closing
    // would replace their plain failure result.
    try {
        reg.closeKey();
    } catch (...) {
    }
}

// The stored value names begin with these: "IshColor", "CodeFontSize".
const QString kInputBoxPrefix = QStringLiteral("Ish");
const QString kCodeBoxPrefix = QStringLiteral("Code");

} // namespace

LoadResult LoadSettings(RegistryStore& registry, PendingTextBoxLook& inputBox,
                        PendingTextBoxLook& codeBox) {
    inputBox = {};
    codeBox = {};
    if (!registry.keyExists(kSettingsKeyPath))
        return LoadResult::NoKey;
    // Both boxes are read into locals first. If the code box fails after the input box was read,
    // the caller still gets neither.
    PendingTextBoxLook readInput;
    PendingTextBoxLook readCode;
    try {
        registry.openKeyReadOnly(kSettingsKeyPath); // a key that cannot open has no values
        readLook(registry, kInputBoxPrefix, readInput);
        readLook(registry, kCodeBoxPrefix, readCode);
        registry.closeKey();
    } catch (const std::exception&) {
        closeQuietly(registry);
        return LoadResult::ReadError;
    }
    // Reached only once both looks are read and the key is closed.
    inputBox = readInput;
    codeBox = readCode;
    return LoadResult::Loaded;
}

bool SaveSettings(RegistryStore& registry, const TextBoxLook& inputBox,
                  const TextBoxLook& codeBox) {
    try {
        registry.openKey(kSettingsKeyPath, true); // if it fails, so does the first write
        // The boxes are written one after the other with no rollback, so a failure in the second
        // leaves the first one's new values in the store.
        writeLook(registry, kInputBoxPrefix, inputBox);
        writeLook(registry, kCodeBoxPrefix, codeBox);
        registry.closeKey();
    } catch (const std::exception&) {
        closeQuietly(registry);
        return false;
    }
    return true;
}

void ApplyPendingLook(const PendingTextBoxLook& pending, TextBoxLook& look) {
    // A colour that was not stored leaves the box with the one it has; the size below follows the
    // same rule.
    if (pending.color)
        look.color = *pending.color;
    if (pending.fontColor)
        look.fontColor = *pending.fontColor;
    if (pending.fontName && !pending.fontName->isEmpty())
        look.fontName = *pending.fontName;
    if (pending.fontSize)
        look.fontSize = *pending.fontSize;
    // Unlike the fields above, the flags are set in every case: a bold look given an empty pending
    // one comes out plain.
    look.bold = pending.bold.value_or(false);
    look.italic = pending.italic.value_or(false);
}

} // namespace huestrand
