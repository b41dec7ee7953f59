// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Declared apart from the cases, whose raw string literals moc cannot read.
class TestRegFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesExportText();
    void longHexIsWrapped();
    void roundTrip_data();
    void roundTrip();
    void errorNamesTheLine();
};
