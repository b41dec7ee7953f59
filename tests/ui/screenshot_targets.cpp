// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the side panel once for every "where" choice, its preview showing
// that kind as its reader would, with bold and underline on:
//   huestrand_screenshot_targets [ru|en] [output-folder]
#include "ui/GradientPanel.h"
#include "ui/Unit1.h"

#include "ScreenshotWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

int main(int argc, char** argv) {
    huestrand::UseScreenshotPlatform();
    QApplication app(argc, argv);
    huestrand::ScreenshotWindow shot(app, argc, argv, QStringLiteral("targets"));
    huestrand::TForm1& form = shot.form();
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
        shot.save(QString::number(i), form.panel());
        std::printf("%s\n", qPrintable(target->currentText()));
    }
    return 0;
}
