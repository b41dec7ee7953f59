// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/PanelSettings.h"

#include "store/RegistryStore.h"

namespace huestrand {

namespace {

const QString kOpen = QStringLiteral("PanelOpen");
const QString kColorSpace = QStringLiteral("ColorSpace");
const QString kHueDirection = QStringLiteral("HueDirection");
const QString kSkipSpaces = QStringLiteral("SkipSpaces");
const QString kEscapeHtml = QStringLiteral("EscapeHtml");
const QString kLengthLimit = QStringLiteral("LengthLimit");
const QString kFitToLimit = QStringLiteral("FitToLimit");
const QString kUseTemplate = QStringLiteral("UseTemplate");
const QString kCodeTemplate = QStringLiteral("CodeTemplate");
const QString kDarkPreview = QStringLiteral("DarkPreview");

// A name never holds the separator, so the first one splits the value.
const QString kPresetSeparator = QStringLiteral(" = ");

QString presetValueName(int index) {
    return QStringLiteral("Preset%1").arg(index + 1);
}

void closeQuietly(RegistryStore& reg) {
    try {
        reg.closeKey();
    } catch (...) {
    }
}

void readBool(RegistryStore& reg, const QString& name, std::optional<bool>& out) {
    if (reg.valueExists(name))
        out = reg.readBool(name);
}

void readString(RegistryStore& reg, const QString& name, std::optional<QString>& out) {
    if (reg.valueExists(name))
        out = reg.readString(name);
}

void readPanel(RegistryStore& reg, PendingPanelSettings& p) {
    readBool(reg, kOpen, p.open);
    readString(reg, kColorSpace, p.colorSpace);
    if (p.colorSpace && !ColorSpaceFromName(*p.colorSpace))
        throw RegistryError("unknown colour space");
    readString(reg, kHueDirection, p.hueDirection);
    if (p.hueDirection && !HueDirectionFromName(*p.hueDirection))
        throw RegistryError("unknown hue direction");
    readBool(reg, kSkipSpaces, p.skipSpaces);
    readBool(reg, kEscapeHtml, p.escapeHtml);
    if (reg.valueExists(kLengthLimit)) {
        const qint32 limit = reg.readInteger(kLengthLimit);
        if (limit < 0)
            throw RegistryError("negative length limit");
        p.lengthLimit = limit;
    }
    readBool(reg, kFitToLimit, p.fitToLimit);
    readBool(reg, kUseTemplate, p.useTemplate);
    readString(reg, kCodeTemplate, p.codeTemplate);
    readBool(reg, kDarkPreview, p.darkPreview);
}

void readPresets(RegistryStore& reg, QList<GradientPreset>& presets) {
    for (int i = 0;; ++i) {
        const QString name = presetValueName(i);
        if (!reg.valueExists(name))
            return;
        const QString value = reg.readString(name);
        if (value.isEmpty())
            return; // the end mark a deletion leaves
        GradientPreset preset;
        if (!DecodePreset(value, preset))
            throw RegistryError("damaged preset");
        presets.push_back(preset);
    }
}

} // namespace

QString FormatPresetGradient(const Gradient& gradient) {
    QString text = FormatStops(gradient) + QStringLiteral("; ") + ColorSpaceName(gradient.space);
    if (HasHue(gradient.space))
        text += QLatin1Char(' ') + HueDirectionName(gradient.hue);
    return text;
}

std::optional<Gradient> ParsePresetGradient(QStringView text) {
    const qsizetype semicolon = text.lastIndexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return std::nullopt;
    std::optional<Gradient> gradient = ParseStops(text.first(semicolon).trimmed());
    if (!gradient)
        return std::nullopt;
    const QList<QStringView> words =
        text.sliced(semicolon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2)
        return std::nullopt;
    const std::optional<ColorSpace> space = ColorSpaceFromName(words[0]);
    if (!space)
        return std::nullopt;
    gradient->space = *space;
    if (words.size() == 2) {
        const std::optional<HueDirection> hue = HueDirectionFromName(words[1]);
        if (!hue || !HasHue(*space))
            return std::nullopt;
        gradient->hue = *hue;
    }
    return gradient;
}

QString EncodePreset(const GradientPreset& preset) {
    return preset.name + kPresetSeparator + preset.gradient;
}

bool DecodePreset(const QString& value, GradientPreset& preset) {
    const qsizetype at = value.indexOf(kPresetSeparator);
    if (at <= 0)
        return false;
    preset.name = value.left(at).trimmed();
    preset.gradient = value.mid(at + kPresetSeparator.size()).trimmed();
    return !preset.name.isEmpty() && ParsePresetGradient(preset.gradient).has_value();
}

LoadResult LoadPanelSettings(RegistryStore& registry, PendingPanelSettings& panel,
                             QList<GradientPreset>& presets) {
    panel = {};
    presets.clear();
    const bool hasMain = registry.keyExists(kSettingsKeyPath);
    const bool hasPresets = registry.keyExists(kPresetsKeyPath);
    if (!hasMain && !hasPresets)
        return LoadResult::NoKey;
    PendingPanelSettings read;
    QList<GradientPreset> readPresetList;
    try {
        if (hasMain) {
            registry.openKeyReadOnly(kSettingsKeyPath);
            readPanel(registry, read);
            registry.closeKey();
        }
        if (hasPresets) {
            registry.openKeyReadOnly(kPresetsKeyPath);
            readPresets(registry, readPresetList);
            registry.closeKey();
        }
    } catch (const std::exception&) {
        closeQuietly(registry);
        return LoadResult::ReadError;
    }
    panel = read;
    presets = readPresetList;
    return LoadResult::Loaded;
}

bool SavePanelSettings(RegistryStore& registry, const PanelSettings& p) {
    try {
        registry.openKey(kSettingsKeyPath, true);
        registry.writeBool(kOpen, p.open);
        registry.writeString(kColorSpace, p.colorSpace);
        registry.writeString(kHueDirection, p.hueDirection);
        registry.writeBool(kSkipSpaces, p.skipSpaces);
        registry.writeBool(kEscapeHtml, p.escapeHtml);
        registry.writeInteger(kLengthLimit, p.lengthLimit);
        registry.writeBool(kFitToLimit, p.fitToLimit);
        registry.writeBool(kUseTemplate, p.useTemplate);
        registry.writeString(kCodeTemplate, p.codeTemplate);
        registry.writeBool(kDarkPreview, p.darkPreview);
        registry.closeKey();
    } catch (const std::exception&) {
        closeQuietly(registry);
        return false;
    }
    return true;
}

bool SavePresets(RegistryStore& registry, const QList<GradientPreset>& presets, int previousCount) {
    try {
        registry.openKey(kPresetsKeyPath, true);
        for (int i = 0; i < presets.size(); ++i)
            registry.writeString(presetValueName(i), EncodePreset(presets[i]));
        if (previousCount > presets.size())
            registry.writeString(presetValueName(int(presets.size())), QString());
        registry.closeKey();
    } catch (const std::exception&) {
        closeQuietly(registry);
        return false;
    }
    return true;
}

void ApplyPendingPanel(const PendingPanelSettings& p, PanelSettings& panel) {
    panel.open = p.open.value_or(panel.open);
    panel.colorSpace = p.colorSpace.value_or(panel.colorSpace);
    panel.hueDirection = p.hueDirection.value_or(panel.hueDirection);
    panel.skipSpaces = p.skipSpaces.value_or(panel.skipSpaces);
    panel.escapeHtml = p.escapeHtml.value_or(panel.escapeHtml);
    panel.lengthLimit = p.lengthLimit.value_or(panel.lengthLimit);
    panel.fitToLimit = p.fitToLimit.value_or(panel.fitToLimit);
    panel.useTemplate = p.useTemplate.value_or(panel.useTemplate);
    panel.codeTemplate = p.codeTemplate.value_or(panel.codeTemplate);
    panel.darkPreview = p.darkPreview.value_or(panel.darkPreview);
}

} // namespace huestrand
