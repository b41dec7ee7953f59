// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QString>

class QLocale;

namespace huestrand {

// The command line's messages and help, in the context "Cli" of the
// program's catalogue: Russian in the sources, English from the catalogue.
class CliWords {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// Loads the English catalogue unless the locale is Russian, as the command
// line speaks Russian only to a Russian locale; once, however often called.
// Needs the application object.
void InstallCliTranslations(const QLocale& locale);

// The English catalogue, loaded or not, for names given in either language.
QString EnglishTranslation(const char* context, const char* source);

} // namespace huestrand
