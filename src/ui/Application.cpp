// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Application.h"

#include <QMessageBox>
#include <QScopeGuard>

#include <exception>

namespace huestrand {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportException(tr("Неизвестная ошибка"));
    }
    return false;
}

void Application::reportException(const QString& message) {
    // Events delivered by the box's own loop (paints, other timers) may
    // throw again; each would open one more box inside the previous one.
    if (m_reporting) {
        qWarning("%s", qUtf8Printable(message));
        return;
    }
    m_reporting = true;
    const auto done = qScopeGuard([this] { m_reporting = false; });
    ShowException(message);
}

void Application::ShowException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, m_title, message, QMessageBox::Ok, activeWindow());
    box.exec();
}

} // namespace huestrand
