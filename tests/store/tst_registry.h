// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/StoreFixture.h"

#include <QObject>

// Declared apart from the cases, whose raw string literals moc cannot read.
class TestRegistry : public QObject {
    Q_OBJECT

    teststore::StoreFixture store;
    QString dir;  // the store's directory
    QString file; // the store

private Q_SLOTS:
    void initTestCase();
    void init();
    void goodFilesLoad_data();
    void goodFilesLoad();
    void badFilesFailAndAreKeptAside_data();
    void badFilesFailAndAreKeptAside();
    void secondBrokenFileGetsItsOwnName();
    void firstSaveCreatesPrivateFile();
    void unknownValuesSurviveSave();
    void saveMergesAnotherWriter();
    void symlinkStaysSymlink();
    void failedSaveLeavesOldFile();
    void heldLockIsWriteError();
    void readOnlyDirectoryIsWriteError();
    void readOnlyFileIsWriteError();
    void uncreatableDirectoryIsWriteError();
    void typeErrors();
    void writeNeedsAnOpenKey();
    void writesAreReadableBeforeClose();
    void deletedAndListedValues();
    void destructorDropsUnsavedWrites();
    void missingAndParentKeys();
    void twoProcessesSaveConcurrently();
    void defaultFilePath_data();
    void defaultFilePath();
};
