// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gradient/Gradient.h"
#include "settings/PanelSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace huestrand {

class RegistryStore;

// The gradients a user can pick: those that come with the program and the
// user's own, kept in the store one value each. The window asks the
// questions; this keeps the list and the store in step.
class PresetBook {
public:
    explicit PresetBook(RegistryStore& registry) : m_registry(registry) {}

    // The built-in ones, captions in the interface's language.
    static QList<GradientPreset> builtIn();
    const QList<GradientPreset>& own() const { return m_own; }
    // The user's presets as a load found them.
    void setOwn(QList<GradientPreset> presets) { m_own = std::move(presets); }

    // The name a preset is stored under: the store's separator cannot be
    // part of it, and runs of white space are one space.
    static QString cleanName(const QString& typed);
    // Index of the user's preset of that name, -1 for none.
    int indexOf(const QString& name) const;

    // Saves the gradient under the name, over the user's preset of that name
    // if there is one; index is where it is in own(). False when the store
    // refused the write (the list has it all the same).
    bool save(const QString& name, const Gradient& gradient, int& index);
    // Removes the user's preset at index; false when the store refused.
    bool remove(int index);
    // A preset's gradient; none for text that does not parse.
    static std::optional<Gradient> gradientOf(const QString& presetGradient);

    // The user's presets as a text file, one "NAME = STOPS; SPACE HUE" a line.
    QString exportText() const;
    // Reads such a file. Lines that parse are returned in order; blank ones
    // are skipped, and the numbers (from 1) of the others go to bad.
    static QList<GradientPreset> parseExport(const QString& text, QList<int>* bad);

private:
    RegistryStore& m_registry;
    QList<GradientPreset> m_own;
};

} // namespace huestrand
