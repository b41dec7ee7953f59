// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

#include <cstdint>

namespace huestrand {

namespace detail {
bool isWhiteSpaceSlow(QByteArrayView cluster);

// Whether a code point past ASCII that begins with these bytes may be
// White_Space: U+0085, U+00A0, U+1680, U+2000-U+205F and U+3000 are all.
inline bool mayBeWhiteSpace(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xC2:
        return second == 0x85 || second == 0xA0;
    case 0xE1:
        return second == 0x9A;
    case 0xE2:
        return second == 0x80 || second == 0x81;
    case 0xE3:
        return second == 0x80;
    default:
        return false;
    }
}
} // namespace detail

// Whether the cluster (valid UTF-8) is Unicode White_Space throughout. A
// writer asks for every cluster: one byte, and the first code points no
// White_Space code point has, are answered here.
inline bool IsWhiteSpaceCluster(QByteArrayView cluster) {
    if (cluster.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(cluster[0]);
        return c == ' ' || (c >= '\t' && c <= '\r');
    }
    if (cluster.isEmpty())
        return false;
    const unsigned char lead = static_cast<unsigned char>(cluster[0]);
    if (lead >= 0x80 && !detail::mayBeWhiteSpace(lead, static_cast<unsigned char>(cluster[1])))
        return false;
    return detail::isWhiteSpaceSlow(cluster);
}

// The same for a cluster of a stretch whose clusters are
// SimpleClusterLength's: one code point, or CR LF.
inline bool IsSimpleWhiteSpaceCluster(const char* p, qsizetype n) {
    if (n == 1) {
        const unsigned char c = static_cast<unsigned char>(p[0]);
        return c == ' ' || (c >= '\t' && c <= '\r');
    }
    return p[0] == '\r' || IsWhiteSpaceCluster(QByteArrayView(p, n)); // or CR LF
}

// White_Space clusters in [p, end), a stretch whose clusters are
// SimpleClusterLength's (one code point, or CR LF): a count of bytes over
// the stretch, with ICU asked only where a space past ASCII may stand.
qsizetype CountSimpleWhiteSpace(const char* p, const char* end);

// Of the clusters that start at the 64 bytes at p (bit k of starts set when
// one starts at p[k]), in a stretch like the above that ends at end, those
// that are White_Space, as a mask of the same bits: ASCII's by a compare of
// bytes, ICU asked only at the leads that the others have.
std::uint64_t SimpleWhiteSpaceStarts64(const char* p, const char* end, std::uint64_t starts);

// The same, with the starts found in the same pass over the bytes: p starts
// a cluster, and *starts is set as SimpleClusterStarts64(p) has them.
std::uint64_t SimpleWhiteSpaceAndStarts64(const char* p, const char* end, std::uint64_t* starts);

} // namespace huestrand
