// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

namespace huestrand {

namespace detail {
bool isWhiteSpaceSlow(QByteArrayView cluster);
} // namespace detail

// Whether the cluster (valid UTF-8) is Unicode White_Space throughout. A
// writer asks for every cluster: one byte, and the leads no White_Space code
// point has, are answered here.
inline bool IsWhiteSpaceCluster(QByteArrayView cluster) {
    if (cluster.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(cluster[0]);
        return c == ' ' || (c >= '\t' && c <= '\r');
    }
    if (cluster.isEmpty())
        return false;
    const unsigned char lead = static_cast<unsigned char>(cluster[0]);
    if (lead >= 0x80 && lead != 0xC2 && lead != 0xE1 && lead != 0xE2 && lead != 0xE3)
        return false;
    return detail::isWhiteSpaceSlow(cluster);
}

} // namespace huestrand
