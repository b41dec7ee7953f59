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
};

// One saved gradient: its stops in the command line's stops syntax, then
// "; " and the colour space, optionally followed by a space and the hue
// direction: "#ff0000, #0000ff; oklch shorter".
struct GradientPreset {
    QString name;
    QString gradient;
};

// Subkey of the program's key that holds the user's presets.
inline const QString kPresetsKeyPath = QStringLiteral("Software\\Velmora\\Huestrand\\Presets\\");

// Reads the panel's values and the user's presets. Values of the wrong type,
// negative limits and presets without a name are damage (ReadError), and then
// both results stay empty.
LoadResult LoadPanelSettings(RegistryStore& registry, PendingPanelSettings& panel,
                             QList<GradientPreset>& presets);

// Writes the panel's values; false when a write failed.
bool SavePanelSettings(RegistryStore& registry, const PanelSettings& panel);

// Writes the whole list of presets, numbered from 1 ("Preset1" ...); the
// value after the last is emptied, so a deletion ends the list there.
bool SavePresets(RegistryStore& registry, const QList<GradientPreset>& presets, int previousCount);

// Applies what a load found over the current values.
void ApplyPendingPanel(const PendingPanelSettings& pending, PanelSettings& panel);

// A preset's gradient: the stops, "; ", the space's name and, for a space
// with a hue, a space and the hue direction ("#ff0000, #0000ff; oklch shorter").
QString FormatPresetGradient(const Gradient& gradient);
std::optional<Gradient> ParsePresetGradient(QStringView text);

// "name = gradient", the content of one preset value; false when damaged
// (no name, or a gradient ParsePresetGradient refuses).
QString EncodePreset(const GradientPreset& preset);
bool DecodePreset(const QString& value, GradientPreset& preset);

} // namespace huestrand
