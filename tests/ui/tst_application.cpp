// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application object reports an exception that escapes an event handler
// and keeps running.
#include "ui/Application.h"

#include <QTest>
#include <QTimer>

#include <functional>

#include <stdexcept>

using namespace huestrand;

namespace {

// Records the reports instead of showing message boxes.
class RecordingApplication : public Application {
public:
    using Application::Application;
    void ShowException(const QString& message) override {
        reports << message;
        // What the user does while the box is up: its nested event loop.
        if (whileShowing) {
            const std::function<void()> run = std::move(whileShowing);
            whileShowing = nullptr;
            run();
        }
    }
    QStringList reports;
    std::function<void()> whileShowing;
};

RecordingApplication* app() {
    return static_cast<RecordingApplication*>(QCoreApplication::instance());
}

class Thrower : public QObject {
public:
    int handled = 0;
    const char* what = "Ошибка в обработчике";
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++handled;
            throw std::runtime_error(what);
        }
        if (e->type() == QEvent::Type(QEvent::User + 1)) {
            ++handled;
            throw 42;
        }
        return QObject::event(e);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        app()->reports.clear();
        app()->whileShowing = nullptr;
    }

    void exceptionFromSentEventIsReported() {
        Thrower t;
        QEvent e(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&t, &e), false);
        QCOMPARE(t.handled, 1);
        QCOMPARE(app()->reports, QStringList{QStringLiteral("Ошибка в обработчике")});
    }

    void unknownExceptionIsReported() {
        Thrower t;
        QEvent e(QEvent::Type(QEvent::User + 1));
        QCoreApplication::sendEvent(&t, &e);
        QCOMPARE(app()->reports.size(), 1);
        QVERIFY(!app()->reports[0].isEmpty());
    }

    void eventLoopKeepsRunningAfterAnException() {
        int after = 0;
        QTimer::singleShot(0, this, [] { throw std::runtime_error("first"); });
        QTimer::singleShot(5, this, [&] { ++after; });
        QTRY_COMPARE(after, 1);
        QCOMPARE(app()->reports, QStringList{QStringLiteral("first")});
        // Posted events are still delivered, through the loop.
        Thrower t;
        QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
        QTRY_COMPARE(t.handled, 1);
        QCOMPARE(app()->reports.size(), 2);
    }

    void exceptionsWhileAReportIsUpAreLoggedNotShown() {
        Thrower first;
        Thrower nested;
        nested.what = "nested";
        app()->whileShowing = [&] {
            // Events delivered by the report's own loop throw as well.
            QTest::ignoreMessage(QtWarningMsg, "nested");
            QTest::ignoreMessage(QtWarningMsg, "nested");
            QCoreApplication::postEvent(&nested, new QEvent(QEvent::User));
            QCoreApplication::postEvent(&nested, new QEvent(QEvent::User));
            QVERIFY(QTest::qWaitFor([&] { return nested.handled == 2; }, 5000));
        };
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&first, &e);
        QCOMPARE(nested.handled, 2);
        QCOMPARE(app()->reports, QStringList{QStringLiteral("Ошибка в обработчике")});

        // Once that report is closed, the next exception is shown again.
        QEvent later(QEvent::User);
        QCoreApplication::sendEvent(&nested, &later);
        QCOMPARE(app()->reports.size(), 2);
    }
};

int main(int argc, char** argv) {
    RecordingApplication application(argc, argv);
    application.setTitle(QStringLiteral("KT Huestrand"));
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
