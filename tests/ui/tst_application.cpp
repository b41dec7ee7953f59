// The application object reports an exception that escapes an event handler
// and keeps running.
#include "ui/Application.h"

#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace huestrand;

namespace {

// Records the reports instead of showing message boxes.
class RecordingApplication : public Application {
public:
    using Application::Application;
    void ShowException(const QString& message) override { reports << message; }
    QStringList reports;
};

RecordingApplication* app() {
    return static_cast<RecordingApplication*>(QCoreApplication::instance());
}

class Thrower : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++handled;
            throw std::runtime_error("Ошибка в обработчике");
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
    void init() { app()->reports.clear(); }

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
};

int main(int argc, char** argv) {
    RecordingApplication application(argc, argv);
    application.setTitle(QStringLiteral("KT Huestrand"));
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
