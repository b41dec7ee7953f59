// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gradient/Gradient.h"
#include "settings/AppearanceSettings.h"

#include <QList>
#include <QString>

#include <optional>

namespace huestrand {

class RegistryStore;

// The gradient panel's own values, kept beside the twelve appearance values
// in the program's key.
struct PanelSettings {
    bool open = false;
    QString colorSpace; // a colour space name of the generator; empty for the default
    QString hueDirection;
    bool skipSpaces = false;
    bool escapeHtml = false;
    int lengthLimit = 0; // characters; 0 for none
    bool fitToLimit = false;
    bool useTemplate = false;
    QString codeTemplate;
    bool darkPreview = false;
    QString codeTarget;         // "Куда": a --code name; empty for the window's own kind
    bool compactTarget = false; // minimessage as its one gradient tag
    bool bold = false, italic = false, underline = false, strike = false;
    // The stops between the begin and end colours, as --stops takes them,
    // each with its position; empty for none.
    QString middleStops;
    int charsPerColour = 1;    // one colour for every N characters
    QString pageColor;         // the page's own colour, "#rrggbb"; empty: light or dark
    bool makeReadable = false; // every character at 4.5:1 or more on the page
};

// What a load found: a value not stored stays empty.
struct PendingPanelSettings {
    std::optional<bool> open;
    std::optional<QString> colorSpace;
    std::optional<QString> hueDirection;
    std::optional<bool> skipSpaces;
    std::optional<bool> escapeHtml;
    std::optional<int> lengthLimit;
    std::optional<bool> fitToLimit;
    std::optional<bool> useTemplate;
    std::optional<QString> codeTemplate;
    std::optional<bool> darkPreview;
    std::optional<QString> codeTarget;
    std::optional<bool> compactTarget;
    std::optional<bool> bold, italic, underline, strike;
    std::optional<QString> middleStops;
    std::optional<int> charsPerColour;
    std::optional<QString> pageColor;
    std::optional<bool> makeReadable;
};

// One saved gradient: its stops in the command line's stops syntax, then
// "; " and the colour space, optionally followed by a space and the hue
// direction: "#ff0000, #0000ff; oklch shorter".
struct GradientPreset {
    QString name;
    QString gradient;
    int number = 0; // N of its value "PresetN" in the store; 0 until saved
};

// Subkey of the program's key that holds the user's presets.
inline const QString kPresetsKeyPath = QStringLiteral("Software\\Velmora\\Huestrand\\Presets\\");

// Reads the panel's values and the user's presets, each value on its own.
// A damaged one (the wrong type, an unknown name, a negative limit, a preset
// that does not parse) makes the result ReadError; the good ones are still
// returned, and the damaged ones stay in the store as they are. Where asked,
// damaged presets that have a name are given too, their gradient as stored.
LoadResult LoadPanelSettings(RegistryStore& registry, PendingPanelSettings& panel,
                             QList<GradientPreset>& presets,
                             QList<GradientPreset>* damagedPresets = nullptr);

// Writes the panel's values; false when a write failed.
bool SavePanelSettings(RegistryStore& registry, const PanelSettings& panel);

// The user's presets are the values "PresetN" of their subkey, read in the
// order of N. A preset is written under its number; one without a number
// gets the next after every number in use, damaged values included, and
// keeps it. False when a write failed.
bool SavePreset(RegistryStore& registry, GradientPreset& preset);
// Removes a saved preset's value; nothing else in the subkey changes.
bool DeletePreset(RegistryStore& registry, const GradientPreset& preset);

// Applies what a load found over the current values.
void ApplyPendingPanel(const PendingPanelSettings& pending, PanelSettings& panel);

// A preset's gradient: the stops, "; ", the space's name and, for a space
// with a hue, a space and the hue direction ("#ff0000, #0000ff; oklch shorter").
QString FormatPresetGradient(const Gradient& gradient);
// stopsError, where given, says why the stops do not parse; it stays empty
// where the space or hue direction is at fault.
std::optional<Gradient> ParsePresetGradient(QStringView text, QString* stopsError = nullptr);

// The stops between the two ends, in the stops syntax ("#ff0000 30%, ...");
// parsing gives none for text that does not parse, and an empty list for
// empty text.
QString FormatMiddleStops(const QList<GradientStop>& stops);
std::optional<QList<GradientStop>> ParseMiddleStops(QStringView text);

// "name = gradient", the content of one preset value; false when damaged
// (no name, or a gradient ParsePresetGradient refuses).
QString EncodePreset(const GradientPreset& preset);
bool DecodePreset(const QString& value, GradientPreset& preset);

} // namespace huestrand
