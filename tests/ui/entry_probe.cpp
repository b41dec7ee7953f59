// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded into the real program (LD_PRELOAD) by tst_entry_point. Once the
// event loop runs it reports the main window's title and what "О программе"
// opens, then closes the main window, which ends the run as the user would.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void report(const QString& line) {
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Form1") && w->isVisible())
            return w;
    }
    return nullptr;
}

QString seenAbout = QStringLiteral("none");

// Runs inside the about window's own loop, when the button opened one.
void answerAbout() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    const bool above = dialog->parentWidget() == mainWindow();
    seenAbout =
        QStringLiteral("%1 \"%2\" %3")
            .arg(dialog->objectName(), dialog->windowTitle(),
                 above ? QStringLiteral("above the main window") : QStringLiteral("on its own"));
    dialog->reject();
}

void probe() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        QWidget* form = mainWindow();
        if (!form) {
            report(QStringLiteral("main window: none"));
            QCoreApplication::quit();
            return;
        }
        report(QStringLiteral("title: ") + form->windowTitle());
        auto* button = form->findChild<QPushButton*>(QStringLiteral("ButtonAbout"));
        if (button) {
            QTimer::singleShot(0, QCoreApplication::instance(), answerAbout);
            button->click();
        }
        report(QStringLiteral("about: ") + seenAbout);
        form->close();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(probe)
