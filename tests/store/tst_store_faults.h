// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <thread>

// Declared apart from the cases, whose raw string literals moc cannot read.
class TestStoreFaults : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    int caseNo = 0;
    QString base; // the case's own folder, beside the store's
    QString dir;  // the store's folder
    QString file; // the store
    int heldLock = -1;
    int laterProcess = -1; // a process started after the lock naming its id
    std::thread attacker;  // plants a link while the case's save runs

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void faults_data();
    void faults();
    void brandNewEmptyLockStays();
    void killedSavesLeaveOldOrNew();
};
