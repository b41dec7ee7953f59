// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RunHuestrand.h"

#include "ui/Application.h"
#include "ui/Translations.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include "widgets/Fonts.h"

#include <QIcon>
#include <QString>

#include <cstdio>
#include <exception>
#include <memory>

namespace huestrand {

int RunHuestrand(int& argc, char** argv) {
    std::unique_ptr<Application> app;
    try {
        app = std::make_unique<Application>(argc, argv);
        app->setOrganizationName(QStringLiteral("Velmora"));
        app->setApplicationName(QStringLiteral("Huestrand"));
        app->setApplicationVersion(QStringLiteral(HUESTRAND_VERSION));
        app->setTitle(QStringLiteral("KT Huestrand"));
        app->setDesktopFileName(QStringLiteral("huestrand"));
        QIcon icon;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            icon.addFile(QStringLiteral(":/icons/huestrand-%1.png").arg(size), QSize(size, size));
        app->setWindowIcon(icon);
        InstallFontSubstitutions();
        InstallTranslations(*app, QLocale::system());

        // The first window is the main one; closing it ends the run.
        auto form = std::make_unique<TForm1>();
        // A child of the main window, so that it stays above it. Declared
        // after the form, it is destroyed first and leaves its parent then.
        auto about = std::make_unique<TAbout>(form.get());
        form->setAboutWindow(about.get());

        form->show();
        app->exec();
    } catch (const std::exception& e) {
        if (app)
            app->ShowException(QString::fromLocal8Bit(e.what()));
        else
            std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        if (app)
            app->ShowException(QCoreApplication::translate("Application", "Неизвестная ошибка"));
    }
    return 0;
}

} // namespace huestrand
