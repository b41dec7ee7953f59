// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/Utf8.h"

#include <QStringDecoder>

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace huestrand {

// Checks and decodes UTF-8. ICU's U8_NEXT judges one sequence and gives a negative code point for
// an ill-formed one, which becomes length 0 here. The search for invalid bytes steps by these
// lengths and stops at the first 0, while decoding is left to Qt.
int Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    qsizetype i = 0;
    UChar32 c;
    U8_NEXT(p, i, end - p, c);
    return c < 0 ? 0 : int(i);
}

qsizetype FindInvalidUtf8(QByteArrayView utf8) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = begin + utf8.size();
    const unsigned char* p = begin;
    while (p != end) {
        // Eight ASCII bytes at a time, the common case.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // A byte of 80 or above anywhere in the word sends just the sequence at p to ICU; the
            // next turn tries eight bytes again.
            if ((word & 0x8080808080808080u) == 0) {
                p += 8;
                continue;
            }
        }
        const int len = Utf8SequenceLength(p, end);
        if (len == 0)
            return p - begin;
        p += len;
    }
    return -1;
}

QString DecodeUtf8(QByteArrayView utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

} // namespace huestrand
