// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace huestrand {

// Registry value types, as the registry numbers them.
inline constexpr quint32 kRegNone = 0;
inline constexpr quint32 kRegSz = 1;
inline constexpr quint32 kRegExpandSz = 2;
inline constexpr quint32 kRegBinary = 3;
inline constexpr quint32 kRegDword = 4;

// One value as the registry keeps it: strings as UTF-16LE with their NUL,
// a DWORD as four little-endian bytes, anything else as it came.
struct RegValue {
    QString name; // empty for the default value ("@")
    quint32 type = kRegNone;
    QByteArray data;

    friend bool operator==(const RegValue& a, const RegValue& b) {
        return a.type == b.type && a.name == b.name && a.data == b.data;
    }
    friend bool operator!=(const RegValue& a, const RegValue& b) { return !(a == b); }
};

// The value of that name in the list, names compared case-insensitively, or null.
const RegValue* FindValue(const QList<RegValue>& values, const QString& name);

struct RegKey {
    QString path; // full path from the hive, e.g. "HKEY_CURRENT_USER\Software"
    QList<RegValue> values;

    // Names compare case-insensitively.
    RegValue* findValue(const QString& name);
    const RegValue* findValue(const QString& name) const;

    friend bool operator==(const RegKey& a, const RegKey& b) {
        return a.path == b.path && a.values == b.values;
    }
};

// The content of a registry export file: its keys in file order.
struct RegDocument {
    QList<RegKey> keys;

    RegKey* findKey(const QString& path);
    const RegKey* findKey(const QString& path) const;
    // True when the key or any key below it is present.
    bool hasKeyOrSubkey(const QString& path) const;

    friend bool operator==(const RegDocument& a, const RegDocument& b) { return a.keys == b.keys; }
};

struct RegParseError {
    int line = 0; // 1-based; 0 for the file as a whole
    QString message;
};

// Reads "Windows Registry Editor Version 5.00" text: UTF-8 (with or without a
// byte-order mark) or UTF-16LE with its byte-order mark; CR LF, LF or CR line
// ends; ';' comment lines; string, dword:, hex: and hex(N): values, hex data
// continued with '\'. Anything else, including a name given twice, fails.
bool ParseRegExport(const QByteArray& bytes, RegDocument& doc, RegParseError* error = nullptr);

// Writes the document as UTF-8 text with CR LF line ends. Every document the
// parser accepts comes back from this unchanged in meaning.
QByteArray SerializeRegExport(const RegDocument& doc);

RegValue MakeDwordValue(const QString& name, quint32 value);
RegValue MakeStringValue(const QString& name, const QString& text); // REG_SZ
std::optional<quint32> DwordOf(const RegValue& value);              // REG_DWORD of four bytes
std::optional<QString> StringOf(const RegValue& value);             // REG_SZ or REG_EXPAND_SZ

// False for names our text syntax cannot hold (line breaks, NUL, a lone
// surrogate).
bool IsStorableName(const QString& name);
// A key path below the hive: components joined by '\', none empty; empty for
// the hive itself.
bool IsStorableKeyPath(const QString& relativePath);

} // namespace huestrand
