// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/CliWords.h"

#include <QLocale>
#include <QTranslator>

namespace huestrand {
namespace {

QTranslator& english() {
    // Built on the first call and owned by the application object, so it must not be used once
    // that is gone. A failed load only warns.
    static QTranslator* translator = [] {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral("huestrand_en"), QStringLiteral(":/i18n")))
            qWarning("huestrand-cli: the English catalogue is missing");
        return t;
    }();
    return *translator;
}

} // namespace

void InstallCliTranslations(const QLocale& locale) {
    static bool installed = false;
    // The flag is set only when installing succeeds, so a skipped or failed call leaves a later
    // one free to try.
    if (!installed && locale.language() != QLocale::Russian)
        installed = QCoreApplication::installTranslator(&english());
}

QString EnglishTranslation(const char* context, const char* source) {
    // Asks the translator directly, so it works under a Russian locale too, where it isn't
    // installed.
    const QString text = english().translate(context, source);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

} // namespace huestrand
