// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "gradient/Gradient.h"
#include "markup/CodeKind.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/WhiteSpaceTally.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace huestrand {

// How the fast writer writes the text inside and between its pieces.
struct PieceText {
    bool skipSpaces = false; // white space goes out as it is, with no piece and no step
    bool escape = false;     // HTML's & < > " ' as entities
    // With spaces skipped, the text's white space where it is counted
    // already (it must outlive the writer); null: the writer counts it.
    const WhiteSpaceTally* white = nullptr;
};

// Produces the gradient code piece by piece into caller-sized buffers, so a
// long text can be written out without holding the whole code in memory.
// Each character (grapheme cluster) of the UTF-8 text gets one piece; its
// colour steps linearly from begin to end, each channel rounded toward the
// begin colour.
class GradientCodeWriter {
public:
    GradientCodeWriter(QByteArrayView utf8Text, ColorValue beginColor, ColorValue endColor,
                       CodeKind codeKind, TagKind tagKind);
    // Any gradient, one piece a character; two sRGB stops at the ends take
    // the integer rule above. A scan of the text, when given, must outlive
    // the writer; without one the writer makes its own.
    GradientCodeWriter(QByteArrayView utf8Text, const Gradient& gradient, CodeKind codeKind,
                       TagKind tagKind, const TextScan* scan = nullptr, PieceText text = {});
    ~GradientCodeWriter();
    GradientCodeWriter(const GradientCodeWriter&) = delete;
    GradientCodeWriter& operator=(const GradientCodeWriter&) = delete;

    // Exact size of the whole code in bytes; 0 when there is no code, or
    // when escaping leaves the size unknown until the code is written.
    qsizetype totalSize() const { return m_totalSize; }

    bool atEnd() const {
        return m_index >= m_stop &&
               (!m_mode.skipSpaces || (m_clusterLength < 0 && m_cursor.position() >= m_endOffset));
    }

    // Writes from here on only the text [offset, endOffset), whose pieces
    // are [index, stop): offset is a mark of the scan, or 0 and piece 0, and
    // endOffset the next mark or the end.
    void restart(qsizetype offset, qsizetype index, qsizetype endOffset, qsizetype stop);

    const TextScan& scan() const { return *m_scan; }
    // How the text is written, with the white space counted.
    PieceText pieceText() const;
    qsizetype pieceCount() const { return m_count; }
    qsizetype pieceOverhead() const;
    // Bytes of code a byte of text takes at most, beside its piece's tags.
    qsizetype widestPerByte() const { return m_mode.escape ? 6 : 1; }

    // Room the next piece needs (0 at the end): its size plus a few bytes of
    // scratch; a buffer with at least this much room always makes progress.
    qsizetype nextPieceSize();

    // Writes whole pieces into [out, end) while they fit; returns the end of
    // what was written. Bytes past the returned end may be scribbled on.
    char* write(char* out, char* end);

private:
    void countPieces(CodeKind codeKind, TagKind tagKind);
    void setEnds(ColorValue beginColor, ColorValue endColor);
    void computeColor(qsizetype index);
    void readCluster(); // the next cluster, unless one is already waiting
    template <int Format> char* writeSimple(char* out, char* end);
    template <int Format, bool Skip, bool Escape> char* writeSimpleText(char* out, char* end);

public:
    // The fast path for one piece format; public only so write() can table it.
    template <int Format, bool Skip, bool Escape> char* writeAs(char* out, char* end);

private:
    QByteArrayView m_text;
    PieceText m_mode;
    TextScan m_ownScan;
    const TextScan* m_scan;
    WhiteSpaceTally m_ownWhite;
    GraphemeCursor m_cursor;
    int m_format = -1;
    qsizetype m_count = 0; // clusters that get a piece (0 when there is no code)
    qsizetype m_index = 0;
    qsizetype m_stop = 0;      // the piece before which writing stops
    qsizetype m_endOffset = 0; // with spaces skipped, the text's offset where it stops
    qsizetype m_totalSize = 0;
    qsizetype m_clusterOffset = 0;
    qsizetype m_clusterLength = -1; // -1: the next cluster is not yet read
    int m_channelBegin[3] = {};
    int m_sign[3] = {1, 1, 1};
    qint64 m_magnitude[3] = {};
    qint64 m_divisor = 1;
    qint64 m_nextColorChange = 0;
    char m_hex[8] = {}; // "rrggbb" of the current colour, padded for one store
    std::unique_ptr<GradientSampler> m_sampler; // set for all but the integer rule
};

// Whether the gradient is two sRGB stops at the very ends, which the
// two-colour integer rule writes.
bool IsPlainTwoColor(const Gradient& gradient);

// The whole gradient code for the text; empty for fewer than two characters
// or a code kind without a piece format (the terminal kinds and templates are
// written by CodeWriter).
QByteArray MakeGradientCode(QByteArrayView utf8Text, ColorValue beginColor, ColorValue endColor,
                            CodeKind codeKind, TagKind tagKind);

} // namespace huestrand
