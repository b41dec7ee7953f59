// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/WebColor.h"

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <optional>

class QIODevice;

namespace huestrand {

// Exit statuses of huestrand-cli.
enum CliExitStatus : int {
    CliSuccess = 0,
    CliOutputFailed = 1, // standard output or input could not be written or read
    CliBadInput = 2,     // bad option, value or text
    CliTooLong = 3,      // the code cannot be made as short as --max-length asks
};

// The whole command-line program: argv as the bytes the system passed,
// standard input, output and error as devices already open.
int RunCli(const QList<QByteArray>& argv, QIODevice& in, QIODevice& out, QIODevice& err);

} // namespace huestrand
