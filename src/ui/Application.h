// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QString>

namespace huestrand {

// The application object. An exception escaping an event handler is shown
// in a message box with its message, and the event loop goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Caption of the exception report (and the program's name for the user).
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard exception report: a message box with the message.
    virtual void ShowException(const QString& message);

private:
    // Reports an exception caught in notify(); while one report is up, a
    // further one goes to the log instead of a box inside the box's loop.
    void reportException(const QString& message);

    QString m_title;
    bool m_reporting = false;
};

} // namespace huestrand
