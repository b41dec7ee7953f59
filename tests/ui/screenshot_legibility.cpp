// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the main window with its panel showing the contrast line and the
// marks, made readable, and seen with each colour vision, in the language
// given (ru or en):
//   huestrand_screenshot_legibility [ru|en] [output-folder]
#include "color/ColorVision.h"
#include "ui/GradientPanel.h"
#include "ui/Translations.h"
#include "ui/Unit1.h"
#include "widgets/ColorShape.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    auto save = [&](const QString& name) {
        form.UpdateCode();
        QCoreApplication::processEvents();
        const QString path =
            QDir(dir).filePath(QStringLiteral("legibility-%1-%2.png").arg(language, name));
        if (!form.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(path));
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
    return 0;
}
