#include "ui/StoreMessages.h"

namespace huestrand {

QString ReadErrorCaption() {
    return QStringLiteral("Ошибка при чтении реестра");
}

QString ReadErrorText() {
    return QStringLiteral("Не вы постарались?\n"
                          "Если да, то больше с реестром не играйтесь\n"
                          "Если вы не при чём, то сообщите о глюке автору");
}

QString WriteErrorCaption() {
    return QStringLiteral("Ошибка при записи в реестр");
}

QString WriteErrorText() {
    return QStringLiteral("Глюк???");
}

} // namespace huestrand
