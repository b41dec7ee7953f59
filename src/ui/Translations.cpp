// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace huestrand {

namespace {

// Picks translation catalogues by the locale's language and installs them one at a time. A
// catalogue joins the returned list only if it loads and the application accepts it; otherwise its
// translator is deleted at once. A missing catalogue is therefore passed over silently, and the
// list may come back empty.
void install(QCoreApplication& app, const QString& file, const QString& folder,
             QList<QTranslator*>& installed) {
    auto* translator = new QTranslator(&app);
    if (translator->load(file, folder) && QCoreApplication::installTranslator(translator))
        installed.push_back(translator);
    else
        delete translator;
}

} // namespace

QList<QTranslator*> InstallTranslations(QCoreApplication& app, const QLocale& locale) {
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QList<QTranslator*> installed;
    // Only the language is compared, so en_US and en_GB take the same branch.
    if (locale.language() == QLocale::English) {
        install(app, QStringLiteral("huestrand_en"), QStringLiteral(":/i18n"), installed);
        install(app, QStringLiteral("qt_en"), qtFolder, installed);
    } else {
        install(app, QStringLiteral("qt_ru"), qtFolder, installed);
    }
    return installed;
}

} // namespace huestrand
