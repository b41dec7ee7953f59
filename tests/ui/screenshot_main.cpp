// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the main window as it starts, and once more with a text typed, for
// comparing with the designed layout.
#include "ui/Unit1.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // never touch the user's settings
    huestrand::InstallFontSubstitutions();

    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStringLiteral(HUESTRAND_SCREENSHOT_DIR "/main.png");
    QDir().mkpath(QFileInfo(out).path());

    QTemporaryDir store;
    huestrand::TForm1 form(nullptr, store.filePath(QStringLiteral("Huestrand.reg")));
    form.show();
    QCoreApplication::processEvents();
    if (!form.grab().save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }

    // The same window with a text and its code.
    auto* ish = form.findChild<QPlainTextEdit*>(QStringLiteral("Ish"));
    ish->setPlainText(QStringLiteral("Привет, мир! Градиентный текст для форума."));
    form.UpdateCode();
    QCoreApplication::processEvents();
    QString filled = out;
    filled.replace(QRegularExpression(QStringLiteral("\\.png$")), QStringLiteral("-filled.png"));
    form.grab().save(filled);
    std::printf("%s\n%s\n", qPrintable(out), qPrintable(filled));
    return 0;
}
