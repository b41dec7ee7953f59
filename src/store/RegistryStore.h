// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace huestrand {

// Raised by the store on a failed read or write, as the registry wrapper does.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A per-user store with the operations and error behaviour of a registry
// wrapper rooted at the current user's hive. Values live in one text file in
// the syntax of a registry export; paths are relative to the root
// (HKEY_CURRENT_USER) and compare case-insensitively. Looking a value up
// costs the same in a key of one value as in one of a hundred thousand.
//
// Writes are kept in the open key and reach the file when the key is closed
// (lazy writing): closeKey re-reads the file under a lock, merges the values
// written, and saves it atomically. A failed save raises from closeKey.
//
// A save that fails (a full disk, a failed sync) leaves the old file as it
// was; one that changes nothing leaves it alone. Only a regular file is read
// or replaced, and a link in a folder someone else can write is never written
// through. What a killed save leaves behind (an empty lock, its temporary
// file) does not block the next one.
class RegistryStore {
public:
    // The store at filePath; by default the user's configuration file.
    explicit RegistryStore(QString filePath = defaultFilePath());
    ~RegistryStore(); // closes any open key, dropping unsaved writes without raising

    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // $XDG_CONFIG_HOME/Velmora/Huestrand.reg (or under ~/.config).
    static QString defaultFilePath();
    QString filePath() const;

    // How long a save waits for another process's lock before it fails.
    static constexpr int kDefaultLockTimeoutMs = 5000;
    void setLockTimeout(int milliseconds);

    // True when the key can be opened. A file that exists but cannot be read
    // as a registry export counts as an existing key.
    bool keyExists(const QString& path);
    // Opens for reading; false when the key does not exist. Raises when the
    // file exists but is damaged.
    bool openKeyReadOnly(const QString& path);
    // Opens for full access, creating the key (in memory until closeKey) when
    // create is true; false when it cannot.
    bool openKey(const QString& path, bool create);

    bool valueExists(const QString& name) const;
    qint32 readInteger(const QString& name) const; // REG_DWORD only, else raises
    bool readBool(const QString& name) const;      // readInteger(name) != 0
    QString readString(const QString& name) const; // REG_SZ or REG_EXPAND_SZ, else raises
    // The open key's value names in file order, then those written since
    // opening; empty when no key is open.
    QStringList valueNames() const;

    void writeInteger(const QString& name, qint32 value); // raises when no key is open
    void writeBool(const QString& name, bool value);
    void writeString(const QString& name, const QString& value);
    // Removes the value when the key is closed; nothing when there is none.
    void deleteValue(const QString& name); // raises when no key is open for writing

    // Closes the open key, if any; saves pending writes and raises when that fails.
    void closeKey();

private:
    class Impl;
    Impl* d;
};

} // namespace huestrand
