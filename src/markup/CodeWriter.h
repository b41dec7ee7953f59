// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "gradient/Gradient.h"
#include "markup/CodeStyle.h"
#include "markup/MakeGradientCode.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/InkWalk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace huestrand {

// Everything about the code beyond the gradient.
struct CodeOptions {
    CodeKind kind = CodeKind::HtmlDoubleQuoted;
    TagKind tag = TagKind::SpanTag;
    QString templateText;               // for CodeKind::Template
    bool skipSpaces = false;            // white space goes out raw and takes no step
    bool escape = false;                // HTML's special characters as entities
    std::optional<double> merge;        // neighbours share a tag within this ΔE_OK
    std::optional<qsizetype> maxLength; // code points of code at most this
    qsizetype charsPerColour = 1;       // one colour for every N clusters
    bool measure = false;               // work out the figures of CodeStats while writing
    // Each run's colour as it is to be drawn (a legibility fix, a simulated
    // view); --stats then measures against the colour drawn. Empty: as sampled.
    std::function<ColorValue(ColorValue)> recolor;
    CodeStyles styles;    // laid over the whole, where the kind shows them
    bool compact = false; // minimessage: one gradient tag from the stops
    // Told, while measuring, run by run in the text's order, the colour a
    // run of steps is drawn in (for a palette, the palette's) and those of
    // its clusters that are not white space, when it has any. For a long
    // text it is called on a thread of its own while the code is written,
    // and its last call is made before atEnd() is first true.
    std::function<void(ColorValue drawn, const InkedClusters& inked)> observe;
};

// The template's own errors ("{text}" missing, an unknown field, a lone
// brace), and options that do not go together; empty when all is well.
QString CheckCodeOptions(const CodeOptions& options);

// Figures for --stats.
struct CodeStats {
    qsizetype codePoints = 0;
    qsizetype bytes = 0;
    qsizetype clusters = 0; // clusters that take a step
    qsizetype runs = 0;
    double maxError = 0; // largest ΔE_OK between a cluster's exact colour and its tag's
};

// Writes the code for any gradient and options a chunk at a time, so memory
// stays bounded by the text (and, when runs are fitted, one colour a cluster)
// however long the code is.
class CodeWriter {
public:
    enum class Status {
        Ok,
        BadOptions, // error() names the fault
        TooLong,    // not even one run fits maxLength; shortestLength() is the least
    };

    // The text, and its scan when one is given, must stay alive while the
    // writer is used; without a scan the writer makes its own.
    CodeWriter(QByteArrayView utf8Text, const Gradient& gradient, const CodeOptions& options,
               const TextScan* scan = nullptr);
    ~CodeWriter();
    CodeWriter(const CodeWriter&) = delete;
    CodeWriter& operator=(const CodeWriter&) = delete;

    Status status() const;
    QString error() const;
    qsizetype shortestLength() const;

    bool atEnd() const;
    // The next stretch of code (about 64 KiB, more for a huge cluster); valid
    // until the next call. Empty at the end.
    QByteArrayView nextChunk();
    // The whole code's size in bytes where it is known before writing (one
    // plain piece a character), else 0: room to reserve for it.
    qsizetype knownSize() const;

    // Complete once atEnd(); clusters, runs and the error are known from the start.
    CodeStats stats() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The whole code, or the error as CodeWriter reports it.
struct CodeResult {
    QByteArray code;
    CodeWriter::Status status = CodeWriter::Status::Ok;
    QString error;
    qsizetype shortestLength = 0;
};
CodeResult MakeCode(QByteArrayView utf8Text, const Gradient& gradient, const CodeOptions& options);

} // namespace huestrand
