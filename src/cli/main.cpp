#include "cli/Cli.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // A reader that goes away must show up as a failed write with a message,
    // not as a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);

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
    const auto mode = QIODevice::Unbuffered;
    if (!in.open(fileno(stdin), QIODevice::ReadOnly | mode, QFileDevice::DontCloseHandle) ||
        !out.open(fileno(stdout), QIODevice::WriteOnly | mode, QFileDevice::DontCloseHandle) ||
        !err.open(fileno(stderr), QIODevice::WriteOnly | mode, QFileDevice::DontCloseHandle)) {
        std::fputs("huestrand-cli: cannot open the standard streams\n", stderr);
        return huestrand::CliOutputFailed;
    }
    return huestrand::RunCli(args, in, out, err);
}
