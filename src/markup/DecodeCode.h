// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "gradient/Gradient.h"
#include "markup/CodeKind.h"
#include "markup/CodeStyle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace huestrand {

// What kind of colour code a text was read from.
enum class DecodedKind {
    HtmlDoubleQuoted, // every colour tag is <font color="#rrggbb"> or <span style="color:#rrggbb">
    HtmlSingleQuoted,
    HtmlUnquoted,
    Html, // mixed or other quoting, names, rgb(), style with other properties...
    BBCode,
    Ansi24,
    Ansi256, // 256-colour (or 16-colour) codes only
    // The writer's own code of these kinds, read strictly.
    McHex,
    McSection,
    McAmpersand,
    MiniMessage,
    McJson,
    Discord,
    Irc,
    Latex,
    Pango,
};

// "html-dq", "html-sq", "html-unquoted", "html", "bbcode", "ansi", "ansi256".
QString DecodedKindName(DecodedKind kind);

// A stretch of the text under one colour tag (or one terminal colour code).
struct DecodedRun {
    qsizetype textBegin;  // byte offset in DecodeResult::text
    qsizetype textLength; // bytes
    ColorValue color;
};

struct DecodeResult {
    QByteArray text; // the plain text, UTF-8, as it was before it was coloured
    DecodedKind kind = DecodedKind::Html;
    std::optional<TagKind> tag;           // the HTML tag, when the code is the generator's own
    std::vector<DecodedRun> runs;         // in order; uncoloured text between them is no run
    qsizetype clusters = 0;               // grapheme clusters that carry a colour
    std::optional<ColorValue> firstColor; // of the first colour tag, even one around no text
    CodeStyles styles;                    // the kinds that have styles: those over the whole
    std::optional<Gradient> compactStops; // minimessage's one gradient tag: its stops
};

// Reads coloured markup back into its plain text and colours.
// Code made only of the generator's own pieces (one tag form, white space
// between tags, no markup inside a piece) is read strictly: a run's text is
// everything up to its closing tag, unescaped only when all of it reads as
// escaped. Anything else
// is read as pasted markup, where the first colour found decides the family:
// HTML (tags in any case and quoting, character references as a browser
// reads them, <br> as a line break, other tags dropped, the innermost colour
// winning), BB-code ([color=...], other
// known BB tags dropped, unknown brackets kept) or terminal codes (SGR
// colours, every other escape sequence dropped); the constructs of the other
// families are then plain text. Returns nothing, with a message in error
// when given, for text with no colour at all or a colour tag cut off (by the
// end of the input, or a [color] tag by 256 bytes). Another HTML tag cut off
// by the end takes the rest of the input, as in a browser.
std::optional<DecodeResult> DecodeGradientCode(QByteArrayView code, QString* error = nullptr);

// The colour of each grapheme cluster that carries one, in order: the colour
// of the run its first byte lies in.
std::vector<ColorValue> DecodedClusterColors(const DecodeResult& result);

// srgb stops that give every coloured cluster of the result its colour again,
// when stops whose positions fall on clusters do; else the few stops (at most
// eight) that come nearest, by colour error in OKLab.
Gradient StopsForDecoded(const DecodeResult& result);

// The stops of StopsForDecoded, and how they read terminal code where its
// bytes do not say: as written with white space taking no step
// (--skip-spaces), and with a final line break after the last colour that
// is the text's own, not the command line's line end (-n). Each reading is
// taken where it gives more colours back, or as many with fewer stops or
// fewer positions.
struct DecodedStops {
    Gradient gradient;
    bool skipSpaces = false;
    bool noNewline = false;
};
DecodedStops ReadStopsForDecoded(const DecodeResult& result);

// The largest ΔE_OK between a colour of the result and the one the stops
// give its step, the steps counted by the stops' reading (0 when they give
// every colour again); for 256-colour code, the palette colour the writer
// draws for it.
double StopsErrorForDecoded(const DecodeResult& result, const DecodedStops& stops);

} // namespace huestrand
