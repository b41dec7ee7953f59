// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Cli.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isClosed(int fd) {
    return fcntl(fd, F_GETFD) < 0;
}

// Stands in for a standard input that was closed, so the message says so
// instead of reading whatever descriptor Qt opens in its place.
class ClosedInput : public QIODevice {
public:
    ClosedInput() {
        open(QIODevice::ReadOnly);
        setErrorString(QStringLiteral("it is closed"));
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

int main(int argc, char** argv) {
    // A reader that goes away must show up as a failed write with a message,
    // not as a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);

    // Checked before Qt opens anything, which would take the lowest free
    // descriptor and make a closed stream look like one of its own.
    if (isClosed(STDOUT_FILENO)) {
        if (!isClosed(STDERR_FILENO))
            std::fputs("huestrand-cli: cannot write to standard output: it is closed\n", stderr);
        return huestrand::CliOutputFailed;
    }
    const bool inputClosed = isClosed(STDIN_FILENO);
    if (inputClosed) // hold the slot, so no later descriptor lands there
        open("/dev/null", O_RDONLY | O_CLOEXEC);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("huestrand-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HUESTRAND_VERSION));

    QList<QByteArray> args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.append(QByteArray(argv[i]));

    // Raw descriptors, binary and unbuffered: RunCli writes in large chunks
    // and needs every write error as it happens.
    QFile in, out, err;
    ClosedInput closedIn;
    const auto mode = QIODevice::Unbuffered;
    if ((!inputClosed &&
         !in.open(STDIN_FILENO, QIODevice::ReadOnly | mode, QFileDevice::DontCloseHandle)) ||
        !out.open(STDOUT_FILENO, QIODevice::WriteOnly | mode, QFileDevice::DontCloseHandle) ||
        !err.open(STDERR_FILENO, QIODevice::WriteOnly | mode, QFileDevice::DontCloseHandle)) {
        std::fputs("huestrand-cli: cannot open the standard streams\n", stderr);
        return huestrand::CliOutputFailed;
    }
    if (inputClosed)
        return huestrand::RunCli(args, closedIn, out, err);
    return huestrand::RunCli(args, in, out, err);
}
