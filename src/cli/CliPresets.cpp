// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/CliPresets.h"

#include "choices/BuiltInPresets.h"
#include "cli/CliWords.h"
#include "settings/PanelSettings.h"
#include "store/RegistryStore.h"

namespace huestrand {
namespace {

// Opens the store anew on each call. LoadPanelSettings also fills panel settings, which are
// dropped here; damaged may stay null when the caller has no use for the faulty entries.
QList<GradientPreset> ownPresets(QList<GradientPreset>* damaged = nullptr) {
    RegistryStore store;
    PendingPanelSettings unused;
    QList<GradientPreset> presets;
    LoadPanelSettings(store, unused, presets, damaged);
    return presets;
}

// Parsing and writing back gives every readable gradient the same spelling; one that doesn't parse
// is returned as stored, so its preset still appears in the list.
QString formatted(const QString& gradient) {
    const std::optional<Gradient> parsed = ParsePresetGradient(gradient);
    return parsed ? FormatPresetGradient(*parsed) : gradient;
}

} // namespace

QList<CliPreset> AllPresets() {
    QList<CliPreset> presets;
    for (const BuiltInPreset& p : BuiltInPresets())
        presets.push_back({QString::fromLatin1(p.name), PresetCaption(p),
                           formatted(QString::fromUtf8(p.gradient))});
    for (const GradientPreset& p : ownPresets())
        presets.push_back({p.name, p.name, formatted(p.gradient)});
    return presets;
}

// Built-ins are tried first and the store only after them, so a built-in hides a user's preset of
// the same name. error is written unchecked on failure and must not be null.
std::optional<Gradient> FindPreset(const QString& name, QString* error) {
    QString gradient;
    for (const BuiltInPreset& p : BuiltInPresets()) {
        if (name.compare(EnglishTranslation(kPresetContext, p.caption), Qt::CaseInsensitive) == 0)
            gradient = QString::fromUtf8(p.gradient);
    }
    // Runs after the English captions and overwrites their result, so a match here wins.
    if (const BuiltInPreset* p = FindBuiltInPreset(name))
        gradient = QString::fromUtf8(p->gradient);
    if (gradient.isEmpty()) {
        // A damaged one of the name is named with its fault, not as unknown.
        QList<GradientPreset> damaged;
        QList<GradientPreset> presets = ownPresets(&damaged);
        // Damaged entries go last and the search stops at the first match, so a readable preset
        // wins over a damaged one of that name.
        presets += damaged;
        for (const GradientPreset& p : presets) {
            if (name.compare(p.name, Qt::CaseInsensitive) == 0) {
                gradient = p.gradient;
                break;
            }
        }
    }
    if (gradient.isEmpty()) {
        *error = CliWords::tr("неизвестный набор \"%1\" (см. --list-presets)").arg(name);
        return std::nullopt;
    }
    QString why;
    std::optional<Gradient> parsed = ParsePresetGradient(gradient, &why);
    if (!parsed) {
        // The stops' fault, or else the space and hue after them.
        constexpr qsizetype kShown = 60;
        if (why.isEmpty()) {
            // Takes what follows the last semicolon: "stops; space hue" gives "space hue". A tail
            // of 75 characters is cut to 60 and an ellipsis.
            why = gradient.section(QLatin1Char(';'), -1).trimmed();
            if (why.size() > kShown)
                why = why.left(kShown) + QChar(0x2026);
        }
        *error = CliWords::tr("набор \"%1\" не читается: %2").arg(name, why);
    }
    return parsed;
}

} // namespace huestrand
