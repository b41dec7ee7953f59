// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "gradient/Gradient.h"
#include "markup/CodeKind.h"
#include "unicode/GraphemeClusters.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace huestrand {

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
                       TagKind tagKind, const TextScan* scan = nullptr);
    ~GradientCodeWriter();
    GradientCodeWriter(const GradientCodeWriter&) = delete;
    GradientCodeWriter& operator=(const GradientCodeWriter&) = delete;

    // Exact size of the whole code in bytes.
    qsizetype totalSize() const { return m_totalSize; }

    bool atEnd() const { return m_index >= m_stop; }

    // Writes from here on only the pieces [index, stop), the first at the
    // text's offset, a mark of the scan (or 0 and piece 0).
    void restart(qsizetype offset, qsizetype index, qsizetype stop);

    const TextScan& scan() const { return *m_scan; }
    qsizetype pieceCount() const { return m_count; }
    qsizetype pieceOverhead() const;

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

public:
    // The fast path for one piece format; public only so write() can table it.
    template <int Format> char* writeAs(char* out, char* end);

private:
    QByteArrayView m_text;
    TextScan m_ownScan;
    const TextScan* m_scan;
    GraphemeCursor m_cursor;
    int m_format = -1;
    qsizetype m_count = 0; // clusters that get a piece (0 when there is no code)
    qsizetype m_index = 0;
    qsizetype m_stop = 0; // the piece before which writing stops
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
