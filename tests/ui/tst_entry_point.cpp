// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as its entry point builds it: the real binary, run offscreen
// with a probe loaded into it that looks at the windows and closes the main one.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class TestEntryPoint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsShowsAboutAndEndsWithZero() {
        // Hermetic: the program's settings would go under this home.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HUESTRAND_ENTRY_PROBE));
        // Under the sanitizers the probe is loaded ahead of their runtime.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                       QStringLiteral("verify_asan_link_order=0"));

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(HUESTRAND_PATH), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end when its main window closed");
        }
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(err));
        QCOMPARE(program.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(program.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList expected = {
            QStringLiteral("title: KT Huestrand"),
            QStringLiteral("about: About \"О программе\" above the main window"),
        };
        QCOMPARE(lines, expected);
        // A run that changed nothing stores nothing.
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("config/Velmora/Huestrand.reg"))));
    }
};

QTEST_GUILESS_MAIN(TestEntryPoint)
#include "tst_entry_point.moc"
