// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/StoreFixture.h"

#include <QObject>

// Declared apart from the cases, whose raw string literals moc cannot read.
class TestAppearanceSettings : public QObject {
    Q_OBJECT

    teststore::StoreFixture store;
    QString dir;
    QString file;

private Q_SLOTS:
    void initTestCase();
    void init();
    void firstRunTouchesNothing();
    void saveWritesAllTwelveInOrder();
    void saveThenLoadRestoresBothBoxes();
    void resetStoresZeroStyleFlags();
    void readErrorAppliesNothing_data();
    void readErrorAppliesNothing();
    void onlyCodeFontSize();
    void anyNonZeroIsBold();
    void emptyKeyClearsFontStyles();
    void emptyFontNameKeepsFace();
    void failingSaveIsReported();
    void fullDiskSaveIsReported();
    void saveOverDamagedFileKeepsItAside();
};
