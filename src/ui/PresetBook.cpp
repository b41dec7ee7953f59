// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PresetBook.h"

#include "choices/BuiltInPresets.h"

namespace huestrand {

// Keeps the user's presets in m_own and passes each save or removal on to the store, changing the
// list even if the store refuses. Names are compared exactly, so typed or imported ones go through
// cleanName before indexOf or save. exportText and parseExport only turn presets into text and
// back; parsed entries have to go through save to be kept.
QList<GradientPreset> PresetBook::builtIn() {
    QList<GradientPreset> presets;
    for (const BuiltInPreset& preset : BuiltInPresets())
        presets.push_back({PresetCaption(preset), QString::fromUtf8(preset.gradient)});
    return presets;
}

QString PresetBook::cleanName(const QString& typed) {
    // The separator goes first, so that simplified() closes the gap it leaves: "a = b" becomes "a
    // b".
    return QString(typed).remove(QLatin1Char('=')).simplified();
}

int PresetBook::indexOf(const QString& name) const {
    for (int i = 0; i < m_own.size(); ++i) {
        if (m_own[i].name == name)
            return i;
    }
    return -1;
}

bool PresetBook::save(const QString& name, const Gradient& gradient, int& index) {
    GradientPreset preset{name, FormatPresetGradient(gradient)};
    index = indexOf(name);
    if (index >= 0) {
        // Replacing keeps the entry's number as well as its place in the list.
        preset.number = m_own[index].number;
    } else {
        index = int(m_own.size());
        m_own.push_back(preset);
    }
    const bool written = SavePreset(m_registry, preset);
    // Stores preset as it stands after the store call, over the old entry or the one just pushed.
    m_own[index] = preset;
    return written;
}

bool PresetBook::remove(int index) {
    // Nothing to delete is not a refusal by the store.
    if (index < 0 || index >= m_own.size())
        return true;
    return DeletePreset(m_registry, m_own.takeAt(index));
}

std::optional<Gradient> PresetBook::gradientOf(const QString& presetGradient) {
    return ParsePresetGradient(presetGradient);
}

QString PresetBook::exportText() const {
    QString text;
    for (const GradientPreset& preset : m_own)
        text += EncodePreset(preset) + QLatin1Char('\n');
    return text;
}

QList<GradientPreset> PresetBook::parseExport(const QString& text, QList<int>* bad) {
    QList<GradientPreset> presets;
    // Empty parts are kept, so i + 1 is the true line number: in "A\n\nB" a bad B is reported as
    // 3.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        GradientPreset preset;
        if (DecodePreset(line, preset))
            presets.push_back(preset);
        else if (bad)
            bad->push_back(i + 1);
    }
    return presets;
}

} // namespace huestrand
