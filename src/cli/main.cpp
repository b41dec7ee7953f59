// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Cli.h"
#include "cli/CliWords.h"
#include "cli/DecodeInput.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
        setErrorString(huestrand::CliWords::tr("он закрыт"));
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

// Standard input read by one read(2) a call. Qt's file reads again after a
// short read to fill its buffer, so a terminal needed a second Ctrl-D to end
// the text where cat needs one.
class StandardInput : public QIODevice, public huestrand::FileAtOffsets {
public:
    StandardInput() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    bool fileAt(int& handle, qint64& offset) const override {
        struct stat st;
        if (QIODevice::bytesAvailable() > 0 || fstat(STDIN_FILENO, &st) != 0 ||
            !S_ISREG(st.st_mode))
            return false;
        const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
        handle = STDIN_FILENO;
        offset = qint64(at);
        return at >= 0;
    }
    // A regular file's rest, so that it can be read into one buffer at once.
    qint64 bytesAvailable() const override {
        struct stat st;
        if (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
            const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
            if (at >= 0 && at <= st.st_size)
                return qint64(st.st_size - at) + QIODevice::bytesAvailable();
        }
        return QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 size) override {
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, data, size_t(size));
            if (n >= 0)
                return n;
            if (errno != EINTR) {
                setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
                return -1;
            }
        }
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

int main(int argc, char** argv) {
    // A reader that goes away ends the program quietly, as it ends cat, with
    // the status of a death by SIGPIPE, whatever the parent left set.
    std::signal(SIGPIPE, SIG_DFL);

    // Checked before Qt opens anything, which would take the lowest free
    // descriptor and make a closed stream look like one of its own; the
    // slot is held, so no later descriptor lands there.
    const bool outputClosed = isClosed(STDOUT_FILENO);
    if (outputClosed)
        open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool inputClosed = isClosed(STDIN_FILENO);
    if (inputClosed)
        open("/dev/null", O_RDONLY | O_CLOEXEC);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("huestrand-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HUESTRAND_VERSION));
    huestrand::InstallCliTranslations(QLocale::system());
    if (outputClosed) {
        if (!isClosed(STDERR_FILENO)) {
            const QByteArray line = (QStringLiteral("huestrand-cli: ") +
                                     huestrand::CliWords::tr("не записать в стандартный вывод: %1")
                                         .arg(huestrand::CliWords::tr("он закрыт")) +
                                     QLatin1Char('\n'))
                                        .toUtf8();
            std::fputs(line.constData(), stderr);
        }
        return huestrand::CliOutputFailed;
    }

    QList<QByteArray> args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.append(QByteArray(argv[i]));

    // Raw descriptors, binary and unbuffered: RunCli writes in large chunks
    // and needs every write error as it happens.
    QFile out, err;
    StandardInput in;
    ClosedInput closedIn;
    const auto mode = QIODevice::Unbuffered;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | mode, QFileDevice::DontCloseHandle) ||
        !err.open(STDERR_FILENO, QIODevice::WriteOnly | mode, QFileDevice::DontCloseHandle)) {
        std::fputs("huestrand-cli: cannot open the standard streams\n", stderr);
        return huestrand::CliOutputFailed;
    }
    if (inputClosed)
        return huestrand::RunCli(args, closedIn, out, err);
    return huestrand::RunCli(args, in, out, err);
}
