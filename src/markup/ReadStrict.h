// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/DecodeCode.h"
#include "markup/PieceFormat.h"

#include <QByteArrayView>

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
// No raw markup character in the text, and every '&' a character reference.
bool ReadsAsEscaped(QByteArrayView text);
// Unescapes the text of the runs, moving the runs with it.
void UnescapeRuns(DecodeResult& result);

} // namespace huestrand
