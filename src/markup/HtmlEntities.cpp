// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/HtmlEntities.h"

#include "markup/HtmlEntityTable.h"
#include "text/HexDigit.h"

#include <QChar>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace huestrand {
namespace {

// Reads one HTML character reference and gives its length in the source and its UTF-8.
// ReadCharacterReference sends "&#" to readNumber and the rest to readName, which searches the
// sorted name table. Both leave the length at 0 when nothing matches, and a failed number is not
// tried as a name. The caller must pass p at a '&' before end.
constexpr bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What a browser puts for the numbers 0x80-0x9F, taken as windows-1252; 0
// where the number stands for itself.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t browserCodePoint(char32_t n) {
    // &#128; arrives as 0x80, takes entry 0 of the table and becomes 0x20AC, the euro sign.
    if (n == 0 || n > 0x10FFFF || QChar::isSurrogate(n))
        return 0xFFFD;
    if (n >= 0x80 && n <= 0x9F && kWindows1252[n - 0x80] != 0)
        return kWindows1252[n - 0x80];
    return n;
}

void putCodePoint(CharacterReference& ref, char32_t cp) {
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    ref.utf8Length = int(encoder.appendToBuffer(ref.utf8, QChar::fromUcs4(cp)) - ref.utf8);
}

// &#DDD or &#xHHH, the ';' optional.
CharacterReference readNumber(const char* p, const char* end) {
    CharacterReference ref;
    const char* q = p + 2;
    const bool hex = q != end && (*q == 'x' || *q == 'X');
    if (hex)
        ++q;
    const char* const digits = q;
    char32_t n = 0;
    for (; q != end; ++q) {
        const int d = hex ? HexDigit(*q) : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
        if (d < 0)
            break;
        // Capped one past the last code point, so more digits can't overflow 32 bits or bring the
        // number back into range.
        n = std::min<char32_t>(n * (hex ? 16 : 10) + char32_t(d), 0x110000);
    }
    // "&#;" and "&#x" have no digits and are no reference.
    if (q == digits)
        return ref;
    if (q != end && *q == ';')
        ++q;
    ref.length = q - p;
    putCodePoint(ref, browserCodePoint(n));
    return ref;
}

const NamedEntity* findName(std::string_view name) {
    const NamedEntity* const first = kNamedEntities;
    const NamedEntity* const last = kNamedEntities + kNamedEntityCount;
    const NamedEntity* it = std::lower_bound(
        first, last, name, [](const NamedEntity& e, std::string_view n) { return e.name < n; });
    // lower_bound gives the first name not less than this one, so equality must still be checked.
    return it != last && it->name == name ? it : nullptr;
}

// The longest name at p + 1 in the table: with its ';', or a legacy name
// without one.
CharacterReference readName(const char* p, const char* end) {
    CharacterReference ref;
    const char* const name = p + 1;
    std::size_t run = 0;
    while (name + run != end && run < kLongestEntityName && isAsciiAlnum(name[run]))
        ++run;
    const NamedEntity* found = nullptr;
    std::size_t length = run;
    if (name + run != end && name[run] == ';')
        found = findName(std::string_view(name, run + 1));
    if (found) {
        length = run + 1;
    } else {
        // The step down also runs after a match, which the ++length below undoes. For "&notit;"
        // the tries are "notit", "noti" and "not"; the match leaves length at 2, restored to 3,
        // and the reference is 4 bytes with its '&'.
        for (; length >= 2 && !found; --length)
            found = findName(std::string_view(name, length));
        ++length;
    }
    if (!found)
        return ref;
    ref.length = qsizetype(length) + 1;
    ref.utf8Length = int(found->utf8.size());
    // Two code points of at most four bytes each just fit the 8-byte buffer.
    std::memcpy(ref.utf8, found->utf8.data(), found->utf8.size());
    return ref;
}

} // namespace

CharacterReference ReadCharacterReference(const char* p, const char* end) {
    if (end - p >= 2 && p[1] == '#')
        return readNumber(p, end);
    return readName(p, end);
}

} // namespace huestrand
