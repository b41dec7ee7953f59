// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace huestrand {

// The interface is written in Russian. For an English locale the program's
// English catalogue and Qt's own English texts are installed; for any other
// locale (the C locale included) Qt's own Russian texts, so its dialogs and
// menus speak the interface's language. Returns the catalogues installed
// (owned by the application), so they can be taken out again.
QList<QTranslator*> InstallTranslations(QCoreApplication& app, const QLocale& locale);

} // namespace huestrand
