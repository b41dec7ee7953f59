// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Runs the command line in-process on buffers, for the CLI suites.

#include "cli/Cli.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline Run runCli(const QStringList& args, const QByteArray& input = {}) {
    QList<QByteArray> argv{"huestrand-cli"};
    for (const QString& arg : args)
        argv.append(arg.toUtf8());
    QByteArray inData = input, outData, errData;
    QBuffer in(&inData), out(&outData), err(&errData);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Run run;
    run.status = huestrand::RunCli(argv, in, out, err);
    run.out = outData;
    run.err = errData;
    return run;
}

// The code alone, without the line end that follows it.
inline Run runCode(const QStringList& args, const QByteArray& input = {}) {
    return runCli(QStringList{"-n"} + args, input);
}
