// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/WhiteSpace.h"

#include "unicode/GraphemeClusters.h"
#include "unicode/SimpleClusterStarts.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <bitset>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Bit k of each mask tells of p[k], for 64 bytes.
struct ByteMasks {
    std::uint64_t white = 0; // ASCII white space
    std::uint64_t cr = 0, lf = 0;
    std::uint64_t cont = 0; // a continuation byte
    std::uint64_t lead = 0; // a lead that White_Space past ASCII has: C2, E1-E3
};

// Inlined: each caller keeps only the masks it reads.
[[gnu::always_inline]] inline ByteMasks byteMasks64(const unsigned char* p) {
    ByteMasks m;
#if defined(__SSE2__)
    const auto mask = [](__m128i bits, int k) {
        return std::uint64_t(unsigned(_mm_movemask_epi8(bits))) << (16 * k);
    };
    // x in [from, from + span] as unsigned bytes.
    const auto within = [](__m128i b, char from, char span) {
        const __m128i d = _mm_sub_epi8(b, _mm_set1_epi8(from));
        return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(span)), d);
    };
    for (int k = 0; k < 4; ++k) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        m.white |= mask(
            _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(' ')), within(b, '\t', '\r' - '\t')), k);
        m.cr |= mask(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')), k);
        m.lf |= mask(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')), k);
        m.cont |= mask(_mm_cmplt_epi8(b, _mm_set1_epi8(-64)), k); // 80-BF, signed
        m.lead |= mask(
            _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(char(0xC2))), within(b, char(0xE1), 2)),
            k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        const unsigned char c = p[k];
        m.white |= std::uint64_t(c == ' ' || (c >= '\t' && c <= '\r')) << k;
        m.cr |= std::uint64_t(c == '\r') << k;
        m.lf |= std::uint64_t(c == '\n') << k;
        m.cont |= std::uint64_t((c & 0xC0) == 0x80) << k;
        m.lead |= std::uint64_t(c == 0xC2 || (c >= 0xE1 && c <= 0xE3)) << k;
    }
#endif
    return m;
}

int bitCount(std::uint64_t x) {
    return int(std::bitset<64>(x).count());
}

// The code point at a lead that White_Space past ASCII has. General
// Punctuation, where the dashes and quotes of most texts are, is answered
// by its third byte: U+2000-U+200A, U+2028, U+2029, U+202F and U+205F.
bool wideSpace(const unsigned char* at, const char* end) {
    const char* const c = reinterpret_cast<const char*>(at);
    const qsizetype n = SimpleClusterLength(c, end);
    if (n == 3 && at[0] == 0xE2 && (at[1] == 0x80 || at[1] == 0x81)) {
        constexpr std::uint64_t kFirst = 0x7FFull | 1ull << 0x28 | 1ull << 0x29 | 1ull << 0x2F;
        constexpr std::uint64_t kSecond = 1ull << 0x1F;
        return (((at[1] == 0x80 ? kFirst : kSecond) >> (at[2] & 0x3F)) & 1) != 0;
    }
    return IsWhiteSpaceCluster(QByteArrayView(c, n));
}

} // namespace

qsizetype CountSimpleWhiteSpace(const char* begin, const char* end) {
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const auto* const stop = reinterpret_cast<const unsigned char*>(end);
    qsizetype total = 0;
    // A CR LF is two white bytes but one cluster.
    for (; stop - p >= 64; p += 64) {
        const ByteMasks m = byteMasks64(p);
        const bool lfNext = stop - p > 64 && p[64] == '\n';
        const std::uint64_t crlf = m.cr & ((m.lf >> 1) | (std::uint64_t(lfNext) << 63));
        total += bitCount(m.white) - bitCount(crlf);
        for (std::uint64_t lead = m.lead; lead; lead &= lead - 1)
            total += wideSpace(p + __builtin_ctzll(lead), end);
    }
    for (; p != stop; ++p) {
        const unsigned char c = *p;
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            total += !(c == '\r' && p + 1 != stop && p[1] == '\n');
        else if (c == 0xC2 || (c >= 0xE1 && c <= 0xE3))
            total += wideSpace(p, end);
    }
    return total;
}

namespace {

std::uint64_t whiteOfStarts(const unsigned char* bytes, const char* end, const ByteMasks& m,
                            std::uint64_t starts) {
    std::uint64_t white = m.white & starts;
    for (std::uint64_t lead = m.lead & starts; lead; lead &= lead - 1) {
        const int k = __builtin_ctzll(lead);
        white |= std::uint64_t(wideSpace(bytes + k, end)) << k;
    }
    return white;
}

} // namespace

std::uint64_t SimpleWhiteSpaceStarts64(const char* p, const char* end, std::uint64_t starts) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(p);
    return whiteOfStarts(bytes, end, byteMasks64(bytes), starts);
}

std::uint64_t SimpleWhiteSpaceAndStarts64(const char* p, const char* end, std::uint64_t* starts) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(p);
    const ByteMasks m = byteMasks64(bytes);
    *starts = SimpleClusterStartsOf(m.cont, m.cr, m.lf);
    return whiteOfStarts(bytes, end, m, *starts);
}

} // namespace huestrand
