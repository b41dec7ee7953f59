// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace huestrand {

// The starts from masks of 64 bytes: continuation bytes, CRs and LFs. An LF
// after a CR starts no cluster.
inline std::uint64_t SimpleClusterStartsOf(std::uint64_t cont, std::uint64_t cr, std::uint64_t lf) {
    return ~(cont | (lf & (cr << 1)));
}

// Where clusters start in the 64 bytes at p, inside a stretch where each is
// SimpleClusterLength's (one code point, or CR LF): bit k is set when one
// starts at p[k]. p must start a cluster. A mask instead of a walk from length
// to length, so that the next start does not wait on the last byte read.
inline std::uint64_t SimpleClusterStarts64(const char* p) {
    std::uint64_t cont = 0, cr = 0, lf = 0;
#if defined(__SSE2__)
    for (int k = 0; k < 4; ++k) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        // 80-BF are the signed bytes below -64.
        cont |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(b, _mm_set1_epi8(-64)))))
                << (16 * k);
        cr |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')))))
              << (16 * k);
        lf |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')))))
              << (16 * k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        const auto c = static_cast<unsigned char>(p[k]);
        cont |= std::uint64_t((c & 0xC0) == 0x80) << k;
        cr |= std::uint64_t(c == '\r') << k;
        lf |= std::uint64_t(c == '\n') << k;
    }
#endif
    return SimpleClusterStartsOf(cont, cr, lf);
}

} // namespace huestrand
