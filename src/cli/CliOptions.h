// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "choices/CodeSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace huestrand {

// What the command line asks for, every value checked.
struct CliSettings {
    enum class Mode { Code, Help, Version, Decode, ListPresets } mode = Mode::Code;
    QString help;
    CodeSettings code;
    bool plainText = false; // --code term where colour is not wanted: the text as it is
    bool stats = false;
    bool lineEnd = true;         // the output ends as the input did (no -n)
    std::optional<QString> file; // -f; "-" is standard input
    bool fromArguments = false;
    QString words; // the text when it comes from the arguments
};

struct CliParsed {
    std::optional<CliSettings> settings;
    QString error; // one line naming the fault when settings is empty
};

// argv as the bytes the system passed. Reads the environment for --code term
// and the user's store for --preset.
CliParsed ParseCliArguments(const QList<QByteArray>& argv);

// The names of every option, long ones with "--", and each value list, for
// the shell completions' tests.
QStringList CliOptionNames();
QStringList CliValueNames(const QString& option);

} // namespace huestrand
