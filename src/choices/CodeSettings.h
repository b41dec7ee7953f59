// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/ColorVision.h"
#include "color/Legibility.h"
#include "gradient/Gradient.h"
#include "markup/CodeWriter.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace huestrand {

// What the user chose, in the user's terms: the window's panel and the
// command line's options both fill one of these, and MakeCodeRequest is the
// only place that turns it into what the writer is asked. An option of a new
// kind, style or legibility rule goes into this struct and into that
// function, so the window and the CLI read it one way.
struct CodeSettings {
    Gradient gradient = Gradient::TwoColor(colors::clBlack, colors::clWhite);
    CodeKind kind = CodeKind::HtmlDoubleQuoted; // a kind with a name; Template comes from below
    TagKind tag = TagKind::SpanTag;             // counts where the kind has a tag choice
    std::optional<QString> templateText;        // the user's own markup, in place of kind
    bool skipSpaces = false;                    // white space goes out raw and takes no step
    bool escape = false;                // asked for; counts only where the markup has entities
    std::optional<double> merge;        // neighbours share a tag within this ΔE_OK
    std::optional<qsizetype> maxLength; // code points of code at most this
    qsizetype charsPerColour = 1;       // one colour for every N characters
    bool measure = false;               // figures wanted (--stats, the panel's error)
    std::optional<CodeKind> target;     // a kind chosen in place of kind (the panel's "where")
    CodeStyles styles;                  // bold, italic, underline, strike over the whole
    bool compact = false;               // minimessage's one gradient tag
    std::optional<ColorValue> page;     // read on this colour; none: the kind's usual page
    std::optional<double> minContrast;  // each piece moved in lightness to reach this ratio
    std::optional<ColorVision> vision;  // the colours as someone with this vision sees them
};

// A gradient and the writer's options.
struct CodeRequest {
    Gradient gradient;
    CodeOptions options;
    LegibilityRule legibility; // the page always; the rest when asked for
};

// The page the text is read on when the user names none: black for the
// terminal-like kinds, white for the rest.
ColorValue DefaultPage(CodeKind kind);

// The highest ratio that can be met on the page when minContrast asks more;
// none when it can be met (or is not asked).
std::optional<double> UnreachableContrast(const CodeSettings& settings);

// Whether the markup written has HTML's entities: the HTML kinds and the
// user's templates, not BB-code or the terminal.
bool TakesEntities(const CodeSettings& settings);

// Whether the kind writes a tag chosen between font and span.
bool HasTagChoice(CodeKind kind);

// The writer's request for the user's choices. An escape asked for where the
// markup has no entities is left out: the window keeps the switch for when
// an HTML kind comes back (the CLI refuses the pair before it gets here).
CodeRequest MakeCodeRequest(const CodeSettings& settings);

// How writing a request went.
struct CodeReport {
    CodeWriter::Status status = CodeWriter::Status::Ok;
    QString error;                // for BadOptions
    qsizetype shortestLength = 0; // for TooLong
    CodeStats stats;              // complete when measured
    bool measured = false;
    ContrastFigures contrast; // of the characters but white space, when measured
    QByteArray weakest;       // the character of contrast.minRatio
    qsizetype weakestAt = -1; // its place in the text, in characters from 0
    bool sinkFailed = false;  // the sink refused a chunk, and writing stopped there
};

// Receives the code a chunk at a time; false stops the writing.
using CodeSink = std::function<bool(QByteArrayView chunk)>;

// Writes the code of a request into the sink, chunk by chunk, so memory
// stays bounded however long the code is. Nothing is written unless the
// status is Ok. A scan of the text (ScanText), when the caller has one,
// spares the writer its own pass.
CodeReport WriteCode(QByteArrayView utf8Text, const CodeRequest& request, const CodeSink& sink,
                     const TextScan* scan = nullptr);

} // namespace huestrand
