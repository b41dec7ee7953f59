#include "Unit2.h"

namespace huestrand {

TAbout::TAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("О программе"));
}

} // namespace huestrand
