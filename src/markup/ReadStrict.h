// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/DecodeCode.h"
#include "markup/PieceFormat.h"
#include "markup/ReadHtml.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>
#include <optional>

namespace huestrand {

// Code the generator wrote, read strictly: nothing but its pieces of one
// format, with untagged white space between them, and no markup inside a
// piece. There a run's text is everything up to its closing tag, which keeps
// merged runs of text like "a<" or "x]" exact. HTML text is unescaped only
// when all of it reads as escaped: no raw markup character, and every '&' a
// character reference. Nothing when the code is not of that form.
std::optional<DecodeResult> ReadGeneratorCode(QByteArrayView code);

// The pieces of our own code one at a time, for a reader of a stream.

// Length of the white space at p that the generator leaves untagged (Unicode
// White_Space, the writer's own test), or 0.
qsizetype OwnWhiteSpaceAt(const char* p, const char* end);
// The piece format of the first piece after white space at p, or nullptr.
const PieceFormat* OwnFormatAt(const char* p, const char* end);
// The decoder's name for the code of a piece format.
DecodedKind DecodedKindOf(CodeKind code);

struct OwnPiece {
    ColorValue color;
    QByteArrayView text; // up to the close, not empty, no markup in it
    const char* end = nullptr;
};
enum class PieceScan { Piece, NotAPiece, Short }; // Short: more code may make it one
PieceScan ScanOwnPiece(const PieceFormat& format, const char* p, const char* end, OwnPiece& piece);
namespace detail {
// The bytes that end a plain text: the markup of every kind, and '&'.
struct PlainTextStops {
    bool at[256] = {};
    constexpr PlainTextStops() {
        for (const char c : {'<', '>', '"', '\'', '&', '['})
            at[static_cast<unsigned char>(c)] = true;
    }
};
inline constexpr PlainTextStops kPlainTextStops{};
} // namespace detail

// Pieces of one format whose text is plain (no markup character, no '&'),
// checked a word at a time: nearly every piece of our own code. What it takes
// ScanOwnPiece reads the same way, as a piece that ReadsAsEscaped.
class PlainPieceScanner {
public:
    explicit PlainPieceScanner(const PieceFormat& format);
    // Bytes after p that scan may look at: with fewer, ask ScanOwnPiece.
    static constexpr qsizetype kReach = 64;

    // The piece at p, or false to leave it to ScanOwnPiece.
    bool scan(const char* p, const char* end, OwnPiece& piece) {
        std::uint64_t differ = 0;
        for (int i = 0; i < kHeadWords; ++i)
            differ |= (wordAt(p + 8 * i) ^ m_head[i]) & m_headMask[i];
        if (differ != 0)
            return false;
        // Neighbours mostly share their colour: its digits are parsed once.
        const std::uint64_t digits = wordAt(p + m_openLength) & m_digitsMask;
        if (digits != m_lastDigits) {
            const std::optional<ColorValue> color = HexColorAt(p + m_openLength);
            if (!color)
                return false;
            m_lastDigits = digits;
            m_lastColor = *color;
        }
        const char* const text = p + m_headLength;
        const char* q = text;
        for (const char* const last = end - 8;
             q < last && !detail::kPlainTextStops.at[static_cast<unsigned char>(*q)];)
            ++q;
        if (q == text || end - q < 8 || ((wordAt(q) ^ m_close) & m_closeMask) != 0)
            return false;
        piece.color = m_lastColor;
        piece.text = QByteArrayView(text, q - text);
        piece.end = q + m_closeLength;
        return true;
    }

private:
    static constexpr int kHeadWords = 4; // the longest open and middle, with the digits
    static std::uint64_t wordAt(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }

    std::uint64_t m_head[kHeadWords] = {};
    std::uint64_t m_headMask[kHeadWords] = {};      // the digits are not compared
    std::uint64_t m_digitsMask = 0;                 // the six digits of a word read at them
    std::uint64_t m_lastDigits = ~std::uint64_t(0); // no digits yet
    ColorValue m_lastColor;
    std::uint64_t m_close = 0;
    std::uint64_t m_closeMask = 0;
    qsizetype m_openLength = 0;
    qsizetype m_headLength = 0;
    qsizetype m_closeLength = 0;
};

// No raw markup character in the text, and every '&' a character reference.
bool ReadsAsEscaped(QByteArrayView text);
// Unescapes the text of the runs, moving the runs with it.
void UnescapeRuns(DecodeResult& result);

} // namespace huestrand
