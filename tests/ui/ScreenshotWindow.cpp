// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenshotWindow.h"

#include "ui/Translations.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace huestrand {

// Sets up a main window on a temporary store and saves pictures of it or of one of its widgets.
// The platform must be chosen before the QApplication exists, because Qt reads the variable while
// constructing it. The constructor then shows the window, and save can be called as often as
// needed.
void UseScreenshotPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

ScreenshotWindow::ScreenshotWindow(QApplication& app, int argc, char** argv, const QString& prefix)
    : m_language(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ru")),
      m_dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(HUESTRAND_SCREENSHOT_DIR)),
      m_prefix(prefix) {
    QStandardPaths::setTestModeEnabled(true); // never touch the user's settings
    InstallFontSubstitutions();
    // Fonts and translations go in before the window is built, so it is created with both in
    // place.
    InstallTranslations(app, QLocale(m_language));
    QDir().mkpath(m_dir);
    m_form = std::make_unique<TForm1>(nullptr, m_store.filePath(QStringLiteral("Huestrand.reg")));
    m_form->show();
    // Lets the pending show and layout events run before the first picture.
    QCoreApplication::processEvents();
}

void ScreenshotWindow::save(const QString& name, QWidget* widget) {
    // For example, prefix "panel", language "ru" and name "closed" give panel-ru-closed.png.
    const QString path =
        QDir(m_dir).filePath(QStringLiteral("%1-%2-%3.png").arg(m_prefix, m_language, name));
    if (!(widget ? widget : m_form.get())->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

} // namespace huestrand
