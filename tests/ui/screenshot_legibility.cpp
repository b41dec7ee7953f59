// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the main window with its panel showing the contrast line and the
// marks, made readable, and seen with each colour vision, in the language
// given (ru or en):
//   huestrand_screenshot_legibility [ru|en] [output-folder]
#include "color/ColorVision.h"
#include "ui/GradientPanel.h"
#include "ui/Unit1.h"

#include "ScreenshotWindow.h"
#include "widgets/ColorShape.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char** argv) {
    huestrand::UseScreenshotPlatform();
    QApplication app(argc, argv);
    huestrand::ScreenshotWindow shot(app, argc, argv, QStringLiteral("legibility"));
    huestrand::TForm1& form = shot.form();
    auto save = [&](const QString& name) {
        form.UpdateCode();
        QCoreApplication::processEvents();
        shot.save(name);
    };

    auto* ish = form.findChild<QPlainTextEdit*>(QStringLiteral("Ish"));
    ish->setPlainText(QStringLiteral("Привет, мир! Градиент   на\nфоруме."));
    form.findChild<QPushButton*>(QStringLiteral("PanelButton"))->click();
    // Red, yellow and green: yellow fades on white, red and green merge for
    // many readers.
    form.panel()->setMiddleStops({{huestrand::RgbColor(255, 230, 0), 50}});
    form.findChild<huestrand::ColorShape*>(QStringLiteral("ColorBegin"))
        ->setBrushColor(huestrand::RgbColor(230, 0, 0));
    form.findChild<huestrand::ColorShape*>(QStringLiteral("ColorEnd"))
        ->setBrushColor(huestrand::RgbColor(0, 170, 60));
    save(QStringLiteral("marks"));
    auto* seenAs = form.findChild<QComboBox*>(QStringLiteral("SeenAs"));
    for (huestrand::ColorVision vision : huestrand::kColorVisions) {
        seenAs->setCurrentIndex(seenAs->findData(int(vision)));
        Q_EMIT seenAs->activated(seenAs->currentIndex());
        save(huestrand::ColorVisionName(vision));
    }
    seenAs->setCurrentIndex(0);
    Q_EMIT seenAs->activated(0);
    form.findChild<QCheckBox*>(QStringLiteral("MakeReadable"))->setChecked(true);
    save(QStringLiteral("readable"));
    form.findChild<QCheckBox*>(QStringLiteral("MakeReadable"))->setChecked(false);
    form.panel()->setOwnPageColor(huestrand::RgbColor(0x1e, 0x1f, 0x22));
    save(QStringLiteral("own-page"));
    // A long post in weak colours at the narrowest window: the contrast line
    // and the note of a preview cut short, both at their longest.
    form.findChild<QCheckBox*>(QStringLiteral("PreviewOwnPage"))->setChecked(false);
    ish->setPlainText(QStringLiteral("Градиент на форуме. ").repeated(1000));
    form.resize(form.minimumWidth(), form.height());
    save(QStringLiteral("long-post"));
    return 0;
}
