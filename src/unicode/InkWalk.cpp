// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/InkWalk.h"

#include "unicode/WhiteSpace.h"

namespace huestrand {
namespace {

constexpr qsizetype kBlock = 64;

// Set bits, summed in the word: a call to the library's count costs more
// where the processor's count instruction cannot be assumed.
int bitCount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return int((x * 0x0101010101010101u) >> 56);
}

// Bit k and those below it.
std::uint64_t upTo(int k) {
    return k == 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << k) - 1;
}

} // namespace

InkWalk::InkWalk(QByteArrayView utf8, const TextScan& scan, bool skipSpaces)
    : m_text(utf8), m_cursor(utf8, scan), m_skipSpaces(skipSpaces) {}

void InkWalk::inked(InkedClusters& to, const char* cluster, qsizetype length) const {
    if (to.count++ == 0) {
        to.first = QByteArrayView(cluster, length);
        to.firstAt = m_clusters;
    }
}

InkedClusters InkWalk::take(qsizetype steps) {
    InkedClusters taken;
    const char* const base = m_text.data();
    while (steps > 0) {
        if (m_starts) {
            // The steps asked end in the block, or take the rest of it.
            const std::uint64_t stepping = m_skipSpaces ? m_ink : m_starts;
            qsizetype stepped = bitCount(stepping);
            std::uint64_t bits = ~std::uint64_t(0);
            if (stepped > steps) {
                std::uint64_t s = stepping;
                for (qsizetype k = 1; k < steps; ++k)
                    s &= s - 1;
                bits = upTo(__builtin_ctzll(s));
                stepped = steps;
            }
            const std::uint64_t ink = m_ink & bits, starts = m_starts & bits;
            if (ink && taken.count == 0) {
                const int k = __builtin_ctzll(ink);
                taken.first =
                    QByteArrayView(m_block + k, SimpleClusterLength(m_block + k, m_stretchEnd));
                taken.firstAt = m_clusters + bitCount(starts & (upTo(k) >> 1));
            }
            taken.count += m_skipSpaces ? stepped : bitCount(ink);
            m_clusters += m_skipSpaces ? bitCount(starts) : stepped;
            steps -= stepped;
            m_starts &= ~bits;
            m_ink &= ~bits;
            continue;
        }
        const qsizetype at = m_cursor.position();
        const qsizetype simpleEnd = m_cursor.simpleEnd();
        if (simpleEnd - at >= kBlock) {
            // at starts a cluster, so the masks need no bytes before it.
            m_block = base + at;
            m_stretchEnd = base + simpleEnd;
            m_ink = ~SimpleWhiteSpaceAndStarts64(m_block, m_stretchEnd, &m_starts);
            m_ink &= m_starts;
            const int last = 63 - __builtin_clzll(m_starts);
            m_cursor.skipTo(at + last + SimpleClusterLength(m_block + last, m_stretchEnd));
            continue;
        }
        qsizetype n = 0;
        if (simpleEnd > at) {
            n = SimpleClusterLength(base + at, base + simpleEnd);
            m_cursor.skipTo(at + n);
        } else if ((n = m_cursor.next()) == 0) {
            break;
        }
        const bool white = IsWhiteSpaceCluster(QByteArrayView(base + at, n));
        if (!white)
            inked(taken, base + at, n);
        ++m_clusters;
        steps -= !(white && m_skipSpaces);
    }
    return taken;
}

} // namespace huestrand
