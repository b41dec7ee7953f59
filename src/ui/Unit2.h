#pragma once

#include <QDialog>

namespace huestrand {

// The about window, shown modally from the main window.
class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);
};

} // namespace huestrand
