// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Unit1.h"

#include <QString>
#include <QTemporaryDir>

class QApplication;
class QWidget;

namespace huestrand {

// Before the QApplication: the offscreen platform unless one is set.
void UseScreenshotPlatform();

// The main window on a store of its own, shown in the language of argv[1]
// (ru unless given), for programs that leave pictures in argv[2] (the build's
// screenshot folder unless given) named PREFIX-LANGUAGE-NAME.png.
class ScreenshotWindow {
public:
    ScreenshotWindow(QApplication& app, int argc, char** argv, const QString& prefix);

    TForm1& form() { return *m_form; }
    const QString& language() const { return m_language; }

    // Writes the widget's picture and prints its path; exits 1 when it cannot.
    void save(const QString& name, QWidget* widget = nullptr);

private:
    QString m_language;
    QString m_dir;
    QString m_prefix;
    QTemporaryDir m_store;
    std::unique_ptr<TForm1> m_form;
};

} // namespace huestrand
