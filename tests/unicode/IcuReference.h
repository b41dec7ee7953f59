// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The plainest use of ICU's character breaks, for the cursor to be held
// against: the whole text as UTF-16, boundaries read one after another.
#include <QString>

#include <unicode/ubrk.h>

#include <vector>

// Cluster lengths in UTF-8 bytes; empty if ICU fails.
inline std::vector<qsizetype> icuClusterLengths(const QString& text) {
    std::vector<qsizetype> lengths;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* breaks =
        ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.utf16()),
                  int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return lengths;
    qsizetype bytes = 0;
    qsizetype unit = 0;
    for (int32_t to = ubrk_next(breaks); to != UBRK_DONE; to = ubrk_next(breaks)) {
        for (; unit < to; ++unit) {
            const char16_t u = text.at(unit).unicode();
            bytes += QChar::isSurrogate(u) ? 2 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
        lengths.push_back(bytes);
        bytes = 0;
    }
    ubrk_close(breaks);
    return lengths;
}
