// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/WhiteSpace.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace huestrand {

bool detail::isWhiteSpaceSlow(QByteArrayView cluster) {
    const auto* p = reinterpret_cast<const unsigned char*>(cluster.data());
    for (qsizetype i = 0; i < cluster.size();) {
        UChar32 c;
        U8_NEXT(p, i, cluster.size(), c);
        if (c < 0 || !u_isUWhiteSpace(c))
            return false;
    }
    return true;
}

} // namespace huestrand
