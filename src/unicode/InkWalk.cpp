// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/InkWalk.h"

#include "unicode/SimpleClusterStarts.h"
#include "unicode/WhiteSpace.h"

#include <cstdint>

namespace huestrand {
namespace {

constexpr qsizetype kBlock = 64;

int bitCount(std::uint64_t x) {
    return __builtin_popcountll(x);
}

// Bit k and those below it.
std::uint64_t upTo(int k) {
    return k == 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << k) - 1;
}

} // namespace

InkWalk::InkWalk(QByteArrayView utf8, const TextScan& scan, bool skipSpaces)
    : m_text(utf8), m_cursor(utf8, scan), m_skipSpaces(skipSpaces) {}

InkedClusters InkWalk::take(qsizetype steps) {
    InkedClusters inked;
    const char* const base = m_text.data();
    const auto cluster = [&](const char* p, qsizetype n) {
        const bool white = IsWhiteSpaceCluster(QByteArrayView(p, n));
        if (!white) {
            if (inked.count == 0) {
                inked.first = QByteArrayView(p, n);
                inked.firstAt = m_clusters;
            }
            ++inked.count;
        }
        ++m_clusters;
        steps -= !(white && m_skipSpaces);
    };
    while (steps > 0) {
        const qsizetype at = m_cursor.position();
        const qsizetype simpleEnd = m_cursor.simpleEnd();
        if (simpleEnd == at) {
            const qsizetype n = m_cursor.next();
            if (n == 0)
                break;
            cluster(base + at, n);
            continue;
        }
        const char* p = base + at;
        const char* const stop = base + simpleEnd;
        while (p != stop && steps > 0) {
            if (stop - p < kBlock) {
                const qsizetype n = SimpleClusterLength(p, stop);
                cluster(p, n);
                p += n;
                continue;
            }
            // p starts a cluster, so the masks need no bytes before it.
            const std::uint64_t starts = SimpleClusterStarts64(p);
            const std::uint64_t ink = starts & ~SimpleWhiteSpaceStarts64(p, stop, starts);
            const std::uint64_t stepping = m_skipSpaces ? ink : starts;
            // The block ends at its last cluster, or at the last step asked.
            int last = 63 - __builtin_clzll(starts);
            if (bitCount(stepping) >= steps) {
                std::uint64_t s = stepping;
                for (qsizetype k = 1; k < steps; ++k)
                    s &= s - 1;
                last = __builtin_ctzll(s);
            }
            const std::uint64_t taken = upTo(last);
            if (inked.count == 0 && (ink & taken)) {
                const int k = __builtin_ctzll(ink & taken);
                inked.first = QByteArrayView(p + k, SimpleClusterLength(p + k, stop));
                inked.firstAt = m_clusters + bitCount(starts & (upTo(k) >> 1));
            }
            inked.count += bitCount(ink & taken);
            m_clusters += bitCount(starts & taken);
            steps -= bitCount(stepping & taken);
            p += last + SimpleClusterLength(p + last, stop);
        }
        m_cursor.skipTo(p - base);
    }
    return inked;
}

} // namespace huestrand
