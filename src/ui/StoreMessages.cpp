// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/StoreMessages.h"

#include <QCoreApplication>

namespace huestrand {

// Supplies the captions and texts for failed reads and writes of the settings, each looked up in
// the "Settings" translation context at the call, so a catalogue has to be installed before the
// call for its wording to appear.
QString ReadErrorCaption() {
    return QCoreApplication::translate("Settings", "Ошибка при чтении реестра");
}

QString ReadErrorText() {
    return QCoreApplication::translate("Settings",
                                       "Не вы постарались?\n"
                                       "Если да, то больше с реестром не играйтесь\n"
                                       "Если вы не при чём, то сообщите о глюке автору");
}

QString WriteErrorCaption() {
    return QCoreApplication::translate("Settings", "Ошибка при записи в реестр");
}

QString WriteErrorText() {
    return QCoreApplication::translate("Settings", "Глюк???");
}

} // namespace huestrand
