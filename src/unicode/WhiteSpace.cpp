// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/WhiteSpace.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace huestrand {

bool IsWhiteSpaceCluster(QByteArrayView cluster) {
    if (cluster.isEmpty())
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(cluster.data());
    // Every White_Space code point starts with one of these bytes.
    const unsigned char lead = p[0];
    if (lead >= 0x80 && lead != 0xC2 && lead != 0xE1 && lead != 0xE2 && lead != 0xE3)
        return false;
    for (qsizetype i = 0; i < cluster.size();) {
        UChar32 c;
        U8_NEXT(p, i, cluster.size(), c);
        if (c < 0 || !u_isUWhiteSpace(c))
            return false;
    }
    return true;
}

} // namespace huestrand
