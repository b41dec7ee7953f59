// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the side panel once for every "where" choice, its preview showing
// that kind as its reader would, with bold and underline on:
//   huestrand_screenshot_targets [ru|en] [output-folder]
#include "ui/GradientPanel.h"
#include "ui/Translations.h"
#include "ui/Unit1.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // never touch the user's settings
    huestrand::InstallFontSubstitutions();
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ru");
    huestrand::InstallTranslations(app, QLocale(language));
    const QString dir =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(HUESTRAND_SCREENSHOT_DIR);
    QDir().mkpath(dir);

    QTemporaryDir store;
    huestrand::TForm1 form(nullptr, store.filePath(QStringLiteral("Huestrand.reg")));
    form.show();
    QCoreApplication::processEvents();
    form.findChild<QPlainTextEdit*>(QStringLiteral("Ish"))
        ->setPlainText(QStringLiteral("Привет, сервер! Gradient chat"));
    form.findChild<QPushButton*>(QStringLiteral("PanelButton"))->click();
    form.panel()->setMiddleStops({{huestrand::RgbColor(40, 200, 90), 50}});
    form.findChild<QToolButton*>(QStringLiteral("StyleBold"))->click();
    form.findChild<QToolButton*>(QStringLiteral("StyleUnderline"))->click();
    auto* target = form.findChild<QComboBox*>(QStringLiteral("Target"));
    for (int i = 1; i < target->count(); ++i) {
        target->setCurrentIndex(i);
        Q_EMIT target->activated(i);
        QCoreApplication::processEvents();
        const QString path =
            QDir(dir).filePath(QStringLiteral("targets-%1-%2.png").arg(language).arg(i));
        if (!form.panel()->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\t%s\n", qPrintable(path), qPrintable(target->currentText()));
    }
    return 0;
}
