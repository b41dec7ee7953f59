// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/DecodeCode.h"

#include <QByteArrayView>

#include <optional>

namespace huestrand {

// Readers of the game, chat, IRC, LaTeX and pango kinds, each strict: the
// whole input must be code of that kind as the writer makes it, styles and
// untagged white space included; anything else is nothing, for the other
// readers to try.
std::optional<DecodeResult> DecodeGameCode(QByteArrayView code); // mc-hex, mc-section, mc-ampersand
std::optional<DecodeResult> DecodeMiniMessage(QByteArrayView code);
std::optional<DecodeResult> DecodeMcJson(QByteArrayView code);
std::optional<DecodeResult> DecodeDiscord(QByteArrayView code);
std::optional<DecodeResult> DecodeIrc(QByteArrayView code);
std::optional<DecodeResult> DecodeLatex(QByteArrayView code);
std::optional<DecodeResult> DecodePango(QByteArrayView code);

// A reader's result for code that may end in a line end of its own (the
// command line's, after the code), that line end plain text after it.
std::optional<DecodeResult> ReadWithLineEnd(QByteArrayView code,
                                            std::optional<DecodeResult> (*read)(QByteArrayView));

// The first of them that reads the code, but the game's codes, which the
// caller tries once the other readers found no colour.
std::optional<DecodeResult> DecodeTargetCode(QByteArrayView code);

// The styles the writer lays over the window's own kinds, where the code
// begins as it writes them: HTML's bold and italic tags round the whole and
// the underline and strike tags inside the first colour tag, BB-code's tags,
// a terminal's SGR before the first colour.
CodeStyles ReadTodaysStyles(QByteArrayView code, DecodedKind kind);

// Text added to a result: in a new run of a colour, in the run before, or
// under no colour.
void AddRunText(DecodeResult& result, QByteArrayView text, ColorValue color);
void AddToLastRun(DecodeResult& result, QByteArrayView text);
void AddPlainText(DecodeResult& result, QByteArrayView text);
// Runs that got no text: a colour code followed by another, or by nothing.
void DropEmptyRuns(DecodeResult& result);

// Takes what from code at p when it is there.
bool TakeText(QByteArrayView code, qsizetype& p, QByteArrayView what);

// Whether the text is white space only, as the writer leaves it untagged.
bool IsAllWhiteSpace(QByteArrayView text);

} // namespace huestrand
