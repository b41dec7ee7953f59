// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/PlainPrescan.h"

#include "markup/PieceFormat.h"
#include "markup/ReadStrict.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace huestrand {
namespace {

Q_NEVER_INLINE qsizetype clustersOfLonger(QByteArrayView text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    if (Utf8SequenceLength(p, p + text.size()) == text.size())
        return 1;
    GraphemeCursor cursor(text);
    qsizetype n = 0;
    while (cursor.next())
        ++n;
    return n;
}

} // namespace

bool IsValidPieceText(QByteArrayView text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() == 1)
        return p[0] < 0x80;
    if (text.size() == 2 && p[0] >= 0xC2 && p[0] <= 0xDF && (p[1] & 0xC0) == 0x80)
        return true;
    return text.isValidUtf8();
}

qsizetype PieceTextClusters(QByteArrayView text) {
    // Most pieces hold one character of one code point, or a line break.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() == 1)
        return 1;
    if (text.size() == 2 &&
        ((p[0] >= 0xC2 && p[0] <= 0xDF && (p[1] & 0xC0) == 0x80) || (p[0] == '\r' && p[1] == '\n')))
        return 1;
    return clustersOfLonger(text);
}

void PrescanPlainPieces(QByteArrayView chunk, PlainPrescan& prescan) {
    prescan.format = nullptr;
    prescan.stretches.clear();
    prescan.colors.clear();
    prescan.pieceEnds.clear();
    const char* const begin = chunk.data();
    const char* const end = begin + chunk.size();
    if (chunk.size() < PlainPieceScanner::kReach || chunk.size() > qsizetype(UINT32_MAX) - 8)
        return;
    // The chunk may begin inside a piece, or at its close.
    const auto opens = [](char c) { return c == '<' || c == '['; };
    const char* p = std::find_if(begin, end, opens);
    while (p != end && !(prescan.format = OwnFormatAt(p, end)))
        p = std::find_if(p + 1, end, opens);
    if (!prescan.format)
        return;
    const std::string_view open = prescan.format->open;
    PlainPieceScanner scanner(*prescan.format);
    // No text is longer than the chunk; a piece's text is copied eight bytes
    // at a time, which its close makes room for in the chunk but not here.
    if (prescan.text.size() < chunk.size() + 8)
        prescan.text.resize(chunk.size() + 8); // left unwritten, so untouched
    char* const textBegin = prescan.text.data();
    char* o = textBegin;
    const char* const last = end - PlainPieceScanner::kReach;
    OwnPiece piece;
    while (p <= last) {
        PlainPrescan::Stretch stretch;
        stretch.begin = p - begin;
        const std::size_t colorsBegin = prescan.colors.size();
        bool split = false;
        while (!split && p <= last && scanner.scan(p, end, piece)) {
            bool valid = true;
            const qsizetype k = PlainPieceClusters(piece.text, true, valid);
            if (!valid)
                break; // the stream finds it itself
            if (prescan.colors.size() > colorsBegin && prescan.colors.back().first == piece.color)
                prescan.colors.back().second += k;
            else
                prescan.colors.emplace_back(piece.color, k);
            const qsizetype n = piece.text.size();
            if (n <= 8) // one store
                std::memcpy(o, piece.text.data(), 8);
            else
                std::memcpy(o, piece.text.data(), std::size_t(n));
            o += n;
            prescan.pieceEnds.push_back(std::uint32_t(o - textBegin));
            ++stretch.pieces;
            stretch.clusters += k;
            p = piece.end;
            // A stream that read the chunk's start joined with the chunk
            // before takes the chunk up at a piece there.
            split = p - begin <= kChunkJoinBytes + PlainPieceScanner::kReach;
        }
        if (stretch.pieces > 0) {
            stretch.end = p - begin;
            stretch.textEnd = o - textBegin;
            stretch.colorsEnd = prescan.colors.size();
            stretch.piecesEnd = prescan.pieceEnds.size();
            prescan.stretches.push_back(stretch);
        }
        if (p > last)
            break;
        if (split)
            continue;
        // No plain piece starts at p; the next one starts at an open.
        const std::size_t next = std::string_view(p + 1, std::size_t(end - p - 1)).find(open);
        if (next == std::string_view::npos)
            break;
        p += 1 + next;
    }
}

} // namespace huestrand
