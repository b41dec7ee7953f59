// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace huestrand {

// Byte length of the well-formed UTF-8 sequence at p (p < end), or 0 when p
// does not start one: overlong forms, surrogates, code points past U+10FFFF
// and truncated sequences are not well-formed.
int Utf8SequenceLength(const unsigned char* p, const unsigned char* end);

// Offset of the first byte that does not start a well-formed UTF-8 sequence,
// or -1.
qsizetype FindInvalidUtf8(QByteArrayView utf8);

// Valid UTF-8 as a QString, a leading byte order mark kept as the text it is
// (QString::fromUtf8 drops it).
QString DecodeUtf8(QByteArrayView utf8);

// Code points of valid UTF-8: the bytes that are not continuation bytes.
inline qsizetype CountCodePoints(QByteArrayView utf8) {
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    qsizetype count = 0;
#if defined(__SSE2__)
    // Continuation bytes counted 16 at a time in byte lanes, which hold 255
    // blocks before they are summed.
    while (end - p >= 16) {
        const qsizetype blocks = std::min<qsizetype>((end - p) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (qsizetype k = 0; k < blocks; ++k, p += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // 80-BF are the signed bytes below -64.
            lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(b, _mm_set1_epi8(-64)));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += 16 * blocks - _mm_cvtsi128_si32(sums) - _mm_extract_epi16(sums, 4);
    }
#endif
    for (; p != end; ++p)
        count += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return count;
}

} // namespace huestrand
