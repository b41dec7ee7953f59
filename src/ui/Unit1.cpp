#include "Unit1.h"

namespace huestrand {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("KT Huestrand"));
}

} // namespace huestrand
