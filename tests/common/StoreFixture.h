// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// The settings store as the program keeps it, for suites that prepare or
// inspect the file: our key, the export file's lines, and a fresh store
// location per test case.
namespace teststore {

// The key as the store names it, and as the export file's section line.
inline const QString kPath = QStringLiteral("Software\\Velmora\\Huestrand\\");
inline const QByteArray kHeader = "Windows Registry Editor Version 5.00";
inline const QByteArray kSection = "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]";

// The lines, each ended by eol.
QByteArray joined(const QList<QByteArray>& lines, const QByteArray& eol = "\r\n");

// A whole export file holding our key with the given value lines.
QByteArray ours(const QList<QByteArray>& values, const QByteArray& eol = "\r\n");

// One temporary directory for the suite; nextCase() moves to a new numbered
// directory in it, where the store is <n>/Velmora/Huestrand.reg as in the
// user's configuration. Nothing is created on disk until written.
class StoreFixture {
public:
    bool isValid() const { return m_tmp.isValid(); }
    void nextCase();

    QString dir() const { return m_dir; }   // the store's directory
    QString file() const { return m_file; } // the store
    // A path in the suite's directory, outside every case.
    QString scratchPath(const QString& name) const { return m_tmp.filePath(name); }

    // Replaces the store's bytes, making its directory; false on failure.
    bool write(const QByteArray& bytes) const;
    // The store's bytes; "<unreadable>" when there is no file.
    QByteArray bytes() const;

private:
    QTemporaryDir m_tmp;
    int m_case = 0;
    QString m_dir;
    QString m_file;
};

} // namespace teststore
