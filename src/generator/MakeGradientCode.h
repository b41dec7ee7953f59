#pragma once

#include "ColorValue.h"
#include "GraphemeClusters.h"

#include <QByteArray>
#include <QByteArrayView>

namespace huestrand {

// Item indices of CodeType.
enum CodeKind : int {
    HtmlDoubleQuoted = 0,
    HtmlSingleQuoted = 1,
    HtmlUnquoted = 2,
    BBCode = 3,
};

// Item indices of TagType; any non-zero value means span.
enum TagKind : int {
    FontTag = 0,
    SpanTag = 1,
};

// Produces the gradient code piece by piece into caller-sized buffers, so a
// long text can be written out without holding the whole code in memory.
// Each character (grapheme cluster) of the UTF-8 text gets one piece; its
// colour steps linearly from begin to end, each channel rounded toward the
// begin colour.
class GradientCodeWriter {
public:
    GradientCodeWriter(QByteArrayView utf8Text, TColor beginColor, TColor endColor, int codeKind,
                       int tagKind);

    // Exact size of the whole code in bytes.
    qsizetype totalSize() const { return m_totalSize; }

    bool atEnd() const { return m_index >= m_count; }

    // Size of the next piece (0 at the end); a buffer at least this large
    // always makes progress.
    qsizetype nextPieceSize();

    // Writes whole pieces into [out, end) while they fit; returns the end of
    // what was written.
    char* write(char* out, char* end);

private:
    struct Channel {
        int begin = 0;
        int sign = 1;
        qint64 quotient = 0;
        qint64 remainder = 0;
        qint64 stepQuotient = 0;
        qint64 stepRemainder = 0;
        qint64 divisor = 1;
    };
    static Channel makeChannel(int begin, int end, qint64 divisor);
    static int valueOf(const Channel& c) { return c.begin + c.sign * int(c.quotient); }
    static void advance(Channel& c);

    template <typename Format> char* writeAs(char* out, char* end);

    QByteArrayView m_text;
    GraphemeCursor m_cursor;
    int m_format = -1;
    qsizetype m_count = 0; // clusters that get a piece (0 when there is no code)
    qsizetype m_index = 0;
    qsizetype m_totalSize = 0;
    qsizetype m_clusterOffset = 0;
    qsizetype m_clusterLength = -1; // -1: the next cluster is not yet read
    Channel m_red, m_green, m_blue;
};

// The whole gradient code for the text; empty for fewer than two characters
// or an unknown code kind.
QByteArray MakeGradientCode(QByteArrayView utf8Text, TColor beginColor, TColor endColor,
                            int codeKind, int tagKind);

} // namespace huestrand
