// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/WhiteSpace.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>

namespace huestrand {

bool IsWhiteSpaceCluster(QByteArrayView cluster) {
    if (cluster.isEmpty())
        return false;
    const unsigned char lead = static_cast<unsigned char>(cluster[0]);
    // Every White_Space code point starts with one of these bytes.
    if (lead >= 0x80 && lead != 0xC2 && lead != 0xE1 && lead != 0xE2 && lead != 0xE3)
        return false;
    if (cluster.size() == 1)
        return QChar::isSpace(char32_t(lead));
    const QList<uint> codePoints = QString::fromUtf8(cluster).toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(),
                       [](uint c) { return QChar::isSpace(char32_t(c)); });
}

} // namespace huestrand
