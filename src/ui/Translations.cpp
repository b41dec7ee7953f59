#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace huestrand {

namespace {

void install(QCoreApplication& app, const QString& file, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (translator->load(file, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

QLocale::Language InstallTranslations(QCoreApplication& app, const QLocale& locale) {
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (locale.language() == QLocale::English) {
        install(app, QStringLiteral("huestrand_en"), QStringLiteral(":/i18n"));
        install(app, QStringLiteral("qt_en"), qtFolder);
        return QLocale::English;
    }
    install(app, QStringLiteral("qt_ru"), qtFolder);
    return QLocale::Russian;
}

} // namespace huestrand
