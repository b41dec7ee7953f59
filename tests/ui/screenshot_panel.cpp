// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the main window with its side panel closed and open, on the light
// and the dark preview, with six stops on the bar, over the length limit, and
// with an empty template of one's own, in the language given (ru or en):
//   huestrand_screenshot_panel [ru|en] [output-folder]
#include "ui/GradientPanel.h"
#include "ui/Unit1.h"

#include "ScreenshotWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

int main(int argc, char** argv) {
    huestrand::UseScreenshotPlatform();
    QApplication app(argc, argv);
    huestrand::ScreenshotWindow shot(app, argc, argv, QStringLiteral("panel"));
    huestrand::TForm1& form = shot.form();
    auto save = [&](const QString& name) { shot.save(name); };
    save(QStringLiteral("closed"));

    auto* ish = form.findChild<QPlainTextEdit*>(QStringLiteral("Ish"));
    ish->setPlainText(QStringLiteral("Привет, мир! Градиентный текст для форума."));
    form.findChild<QPushButton*>(QStringLiteral("PanelButton"))->click();
    // A stop in between, OKLab, and the code fitted into a forum's limit.
    form.panel()->setMiddleStops({{huestrand::RgbColor(220, 30, 60), 50}});
    huestrand::PanelSettings settings = form.panel()->settings();
    settings.colorSpace = QStringLiteral("oklab");
    settings.lengthLimit = 1000;
    settings.fitToLimit = true;
    form.panel()->setSettings(settings);
    form.UpdateCode();
    QCoreApplication::processEvents();
    save(QStringLiteral("open-light"));
    form.findChild<QCheckBox*>(QStringLiteral("PreviewDark"))->setChecked(true);
    QCoreApplication::processEvents();
    save(QStringLiteral("open-dark"));
    form.findChild<QCheckBox*>(QStringLiteral("PreviewDark"))->setChecked(false);

    // The six-stop rainbow on the bar and in the list.
    auto* presets = form.findChild<QComboBox*>(QStringLiteral("PresetList"));
    presets->setCurrentIndex(0);
    form.findChild<QPushButton*>(QStringLiteral("PresetApply"))->click();
    QCoreApplication::processEvents();
    save(QStringLiteral("bar-six-stops"));

    // Over a limit of 150 with fitting off: the warning, scrolled into view.
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("PanelScroll"));
    auto* message = form.findChild<QLabel*>(QStringLiteral("ColorError"));
    settings = form.panel()->settings();
    settings.lengthLimit = 150;
    settings.fitToLimit = false;
    form.panel()->setSettings(settings);
    form.UpdateCode();
    QCoreApplication::processEvents();
    scroll->ensureWidgetVisible(message);
    QCoreApplication::processEvents();
    save(QStringLiteral("over-limit"));

    // One's own template, still empty: the error in its kept room.
    form.findChild<QCheckBox*>(QStringLiteral("UseTemplate"))->click();
    QCoreApplication::processEvents();
    scroll->ensureWidgetVisible(message);
    QCoreApplication::processEvents();
    save(QStringLiteral("template-error"));
    return 0;
}
