// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gradient/Gradient.h"

#include <QList>
#include <QString>

#include <optional>

namespace huestrand {

// A preset as --list-presets shows it: the built-in ones by their short name,
// then the user's own from the store, named as the user named them.
struct CliPreset {
    QString name;
    QString caption;
    QString gradient; // "stops; space hue"
};

// Every preset; the store is only read. A damaged store gives what of it is
// good.
QList<CliPreset> AllPresets();

// The preset by a built-in's short name or caption in Russian or English, or
// by the name of one of the user's own, case aside; an error names the fault.
std::optional<Gradient> FindPreset(const QString& name, QString* error);

} // namespace huestrand
