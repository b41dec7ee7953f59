// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/GraphemeClusters.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace huestrand {

GraphemeCursor::GraphemeCursor(QByteArrayView utf8)
    : m_begin(reinterpret_cast<const unsigned char*>(utf8.data())), m_pos(m_begin),
      m_end(m_begin + utf8.size()), m_stretchBegin(m_begin) {}

GraphemeCursor::~GraphemeCursor() {
    if (m_breaks)
        ubrk_close(m_breaks);
}

void GraphemeCursor::startStretch() {
    // The stretch runs to the next invalid byte. ICU counts in 32 bits, so a
    // longer stretch is cut at a code point, and one that the inline path
    // walked most of restarts here (it left a boundary no rule looks across).
    constexpr qsizetype kMaxStretch = std::numeric_limits<std::int32_t>::max();
    if (m_pos - m_stretchBegin > kMaxStretch / 2)
        m_stretchBegin = m_pos;
    const qsizetype invalid = FindInvalidUtf8(QByteArrayView(m_pos, m_end - m_pos));
    m_stretchEnd = invalid < 0 ? m_end : m_pos + invalid;
    if (m_stretchEnd - m_stretchBegin > kMaxStretch) {
        m_stretchEnd = m_stretchBegin + kMaxStretch;
        while ((*m_stretchEnd & 0xC0) == 0x80)
            --m_stretchEnd;
    }
    if (m_stretchEnd == m_pos)
        return; // an invalid byte, on its own

    UErrorCode status = U_ZERO_ERROR;
    if (!m_breaks) {
        m_breaks = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            m_breaks = nullptr;
            return;
        }
    }
    // The iterator keeps a shallow clone of the UText: the bytes are read in
    // place and this UText may go.
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, reinterpret_cast<const char*>(m_stretchBegin),
                   std::int64_t(m_stretchEnd - m_stretchBegin), &status);
    ubrk_setUText(m_breaks, &text, &status);
    utext_close(&text);
    if (U_FAILURE(status)) {
        ubrk_close(m_breaks);
        m_breaks = nullptr;
        return;
    }
    m_breakAt = 0;
}

qsizetype GraphemeCursor::nextSlow() {
    if (m_pos == m_end)
        return 0;
    if (m_pos == m_stretchEnd) { // the stretch ICU saw is done
        m_stretchBegin = m_pos;
        m_stretchEnd = nullptr;
    }
    if (!m_stretchEnd)
        startStretch();
    if (m_pos == m_stretchEnd) {
        m_stretchBegin = m_pos + 1;
        m_stretchEnd = nullptr;
        return advance(m_pos + 1);
    }
    if (!m_breaks) // ICU could not be set up: one code point at a time
        return advance(m_pos + Utf8SequenceLength(m_pos, m_stretchEnd));

    const auto at = std::int32_t(m_pos - m_stretchBegin);
    const std::int32_t to = at == m_breakAt ? ubrk_next(m_breaks) : ubrk_following(m_breaks, at);
    if (to == UBRK_DONE || to <= at) { // not expected; never stall
        m_breakAt = -1;
        return advance(m_pos + Utf8SequenceLength(m_pos, m_stretchEnd));
    }
    m_breakAt = to;
    return advance(m_stretchBegin + to);
}

namespace {

inline bool isPlainLead(unsigned char c) {
    return unsigned(c - 0xC3) <= 0xCB - 0xC3 || unsigned(c - 0xCE) <= 0xD1 - 0xCE || c == 0xD3;
}

} // namespace

qsizetype CountPlainClusters(QByteArrayView utf8) {
    // Every byte must be ASCII, a plain lead byte, or a continuation that
    // follows one; continuations and the LF of a CR LF start no cluster.
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype size = utf8.size();
    qsizetype starts = 0;
    bool bad = false;
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time; each byte's predecessor comes from a load one
    // byte earlier, so the first block is left to the scalar loop below.
    if (size > 16) {
        const __m128i contMask = _mm_set1_epi8(char(0xC0));
        const __m128i contValue = _mm_set1_epi8(char(0x80));
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        auto lead = [](__m128i v) {
            // unsigned range checks as min(x - lo, hi - lo) == x - lo
            const __m128i a = _mm_sub_epi8(v, _mm_set1_epi8(char(0xC3)));
            const __m128i b = _mm_sub_epi8(v, _mm_set1_epi8(char(0xCE)));
            const __m128i inA = _mm_cmpeq_epi8(_mm_min_epu8(a, _mm_set1_epi8(8)), a);
            const __m128i inB = _mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(3)), b);
            return _mm_or_si128(_mm_or_si128(inA, inB),
                                _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xD3))));
        };
        __m128i badBits = _mm_setzero_si128();
        for (i = 1; i + 16 <= size; i += 16) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
            const __m128i cont = _mm_cmpeq_epi8(_mm_and_si128(c, contMask), contValue);
            const __m128i high = _mm_cmpeq_epi8(_mm_and_si128(c, contMask), contMask);
            const __m128i leadNow = lead(c);
            const __m128i other = _mm_andnot_si128(leadNow, high);
            const __m128i misplaced = _mm_xor_si128(cont, lead(prev));
            badBits = _mm_or_si128(badBits, _mm_or_si128(other, misplaced));
            const __m128i crlf = _mm_and_si128(_mm_cmpeq_epi8(c, lf), _mm_cmpeq_epi8(prev, cr));
            const int noStart = _mm_movemask_epi8(_mm_or_si128(cont, crlf));
            starts += 16 - __builtin_popcount(unsigned(noStart));
        }
        bad = _mm_movemask_epi8(badBits) != 0;
        // The first byte has no predecessor.
        const unsigned char c0 = p[0];
        bad |= (c0 & 0xC0) == 0x80 || (c0 >= 0xC0 && !isPlainLead(c0));
        starts += 1;
    }
#endif
    for (; i < size; ++i) {
        const unsigned char c = p[i];
        const unsigned char prev = i > 0 ? p[i - 1] : 0;
        const bool continuation = (c & 0xC0) == 0x80;
        bad |= (c >= 0xC0 && !isPlainLead(c)) || continuation != isPlainLead(prev);
        starts += !continuation && !(c == '\n' && prev == '\r');
    }
    if (size > 0)
        bad |= isPlainLead(p[size - 1]);
    return bad ? -1 : starts;
}

qsizetype CountGraphemeClusters(QByteArrayView utf8, qsizetype limit) {
    GraphemeCursor cursor(utf8);
    qsizetype n = 0;
    while (n < limit && cursor.next() > 0)
        ++n;
    return n;
}

qsizetype CountGraphemeClusters(QByteArrayView utf8) {
    if (const qsizetype plain = CountPlainClusters(utf8); plain >= 0)
        return plain;
    return CountGraphemeClusters(utf8, std::numeric_limits<qsizetype>::max());
}

} // namespace huestrand
