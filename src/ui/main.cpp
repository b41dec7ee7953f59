#include "Unit1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    huestrand::TForm1 form;
    form.show();
    app.exec();
    return 0;
}
