// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace huestrand {

struct PieceFormat;

// The plain pieces of one chunk of our own code, read ahead of a CodeStream
// (on another thread): stretches of pieces in a row that its word-wide scan
// takes, each with its text and colours. The stream takes a stretch whole
// where its own reading comes to the stretch's start, since from there it
// would read the same pieces; elsewhere it reads the chunk itself.
struct PlainPrescan {
    struct Stretch {
        qsizetype begin = 0; // of the chunk
        qsizetype end = 0;
        qsizetype textEnd = 0;     // in text; its text begins where the one before ends
        std::size_t colorsEnd = 0; // in colors, likewise
        std::size_t piecesEnd = 0; // in pieceEnds, likewise
        qsizetype pieces = 0;
        qsizetype clusters = 0;
    };
    const PieceFormat* format = nullptr; // of the chunk's first piece; none: no stretches
    std::vector<Stretch> stretches;
    QByteArray text;                                      // the stretches' texts, in a row
    std::vector<std::pair<ColorValue, qsizetype>> colors; // runs of one colour, per stretch
    std::vector<std::uint32_t> pieceEnds; // where each piece's text ends in text, in a row
};

// A CodeStream reads this much of a chunk joined with the piece the chunk
// before cut off, and then the rest where it lies.
inline constexpr qsizetype kChunkJoinBytes = 1024;

// Fills prescan from chunk (of less than 4 GiB), reusing its memory.
void PrescanPlainPieces(QByteArrayView chunk, PlainPrescan& prescan);

// Valid UTF-8; most pieces hold one character of one or two bytes.
bool IsValidPieceText(QByteArrayView text);
// The grapheme clusters of a piece's text.
qsizetype PieceTextClusters(QByteArrayView text);

// The clusters of a plain piece's text; valid is false where check finds it
// is not UTF-8 (a single byte is always checked).
inline qsizetype PlainPieceClusters(QByteArrayView text, bool check, bool& valid) {
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    valid = true;
    if (text.size() == 1) {
        valid = t[0] < 0x80;
        return 1;
    }
    if (text.size() == 2 && t[0] >= 0xC2 && t[0] <= 0xDF && (t[1] & 0xC0) == 0x80)
        return 1;
    valid = !check || IsValidPieceText(text);
    return PieceTextClusters(text);
}

} // namespace huestrand
