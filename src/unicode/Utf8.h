// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

namespace huestrand {

// Byte length of the well-formed UTF-8 sequence at p (p < end), or 0 when p
// does not start one: overlong forms, surrogates, code points past U+10FFFF
// and truncated sequences are not well-formed.
int Utf8SequenceLength(const unsigned char* p, const unsigned char* end);

// Offset of the first byte that does not start a well-formed UTF-8 sequence,
// or -1.
qsizetype FindInvalidUtf8(QByteArrayView utf8);

// Valid UTF-8 as a QString, a leading byte order mark kept as the text it is
// (QString::fromUtf8 drops it).
QString DecodeUtf8(QByteArrayView utf8);

// Code points of valid UTF-8: the bytes that are not continuation bytes.
inline qsizetype CountCodePoints(QByteArrayView utf8) {
    qsizetype count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace huestrand
