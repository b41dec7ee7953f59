// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "unicode/Utf8.h"

#include <QByteArrayView>

#include <cstdint>

struct UBreakIterator;

namespace huestrand {

// Walks UTF-8 text one grapheme cluster (one user-perceived character, as
// Unicode's extended grapheme clusters have it) at a time. Plain letters next
// to plain letters or controls are split inline; everything else is asked of
// ICU's character break iterator, which reads the bytes where they are and
// sees the whole text as one context. A byte that is not valid UTF-8 is a
// cluster of its own, so nothing is ever dropped or merged across it.
class GraphemeCursor {
public:
    explicit GraphemeCursor(QByteArrayView utf8);
    ~GraphemeCursor();
    GraphemeCursor(const GraphemeCursor&) = delete;
    GraphemeCursor& operator=(const GraphemeCursor&) = delete;

    // Byte length of the next cluster, advancing past it; 0 at the end.
    qsizetype next() {
        // Most text is plain letters followed by plain letters or a line
        // break: a boundary on both sides whatever came before.
        if (m_pos != m_end) {
            if (const int len = simpleLength(m_pos, m_end)) {
                const unsigned char* next = m_pos + len;
                if (next == m_end || isAsciiControl(*next) || simpleLength(next, m_end))
                    return advance(next);
            } else if (isAsciiControl(m_pos[0])) {
                const bool crlf = m_pos[0] == '\r' && m_pos + 1 != m_end && m_pos[1] == '\n';
                return advance(m_pos + (crlf ? 2 : 1));
            }
        }
        return nextSlow();
    }

    // Byte offset of the next cluster.
    qsizetype position() const { return m_pos - m_begin; }

private:
    static bool isAsciiControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
    // Byte length of the code point at p when it is one of the common ones
    // that never join a neighbour that is one of them too or an ASCII
    // control (Grapheme_Cluster_Break=Other, not pictographic nor a regional
    // indicator), else 0. Covers printable ASCII, U+00A0-U+02FF but the soft
    // hyphen, Greek and Cyrillic U+0380-U+047F and U+04C0-U+04FF, and the
    // ideographs U+4000-U+9FFF.
    static int simpleLength(const unsigned char* p, const unsigned char* end) {
        const unsigned char b0 = p[0];
        if (b0 < 0x80)
            return isAsciiControl(b0) ? 0 : 1;
        if (end - p < 2 || (p[1] & 0xC0) != 0x80)
            return 0;
        if (b0 == 0xC2)
            return (p[1] >= 0xA0 && p[1] != 0xAD) ? 2 : 0;
        if ((b0 >= 0xC3 && b0 <= 0xCB) || (b0 >= 0xCE && b0 <= 0xD1) || b0 == 0xD3)
            return 2;
        if (b0 >= 0xE4 && b0 <= 0xE9)
            return (end - p >= 3 && (p[2] & 0xC0) == 0x80) ? 3 : 0;
        return 0;
    }

    qsizetype advance(const unsigned char* to) {
        const qsizetype len = to - m_pos;
        m_pos = to;
        return len;
    }
    qsizetype nextSlow();
    void startStretch();

    const unsigned char* m_begin;
    const unsigned char* m_pos;
    const unsigned char* m_end;
    // ICU is shown the valid stretch [m_stretchBegin, m_stretchEnd); the end
    // is null until the full rules are first needed in the stretch.
    const unsigned char* m_stretchBegin;
    const unsigned char* m_stretchEnd = nullptr;
    UBreakIterator* m_breaks = nullptr;
    // The boundary ICU stands at, from m_stretchBegin; when the inline path
    // has moved on, ICU is asked for the boundary after m_pos instead.
    std::int32_t m_breakAt = -1;
};

// Plain text is valid UTF-8 made only of code points that never combine with
// their neighbours: printable ASCII, controls, and the two-byte Latin, Greek
// and Cyrillic letters led by 0xC3-0xCB, 0xCE-0xD1 and 0xD3. There every code
// point is one cluster, except that CR LF is one. Returns the number of
// clusters, or -1 when the text is not plain.
qsizetype CountPlainClusters(QByteArrayView utf8);

// Byte length of the cluster at p in plain text (p < end).
inline qsizetype PlainClusterLength(const char* p, const char* end) {
    const unsigned char b = static_cast<unsigned char>(*p);
    if (b >= 0x80)
        return 2;
    return (b == '\r' && p + 1 != end && p[1] == '\n') ? 2 : 1;
}

// Number of grapheme clusters in the text.
qsizetype CountGraphemeClusters(QByteArrayView utf8);

// Number of grapheme clusters, but stops counting at limit (cheap "n <= 1").
qsizetype CountGraphemeClusters(QByteArrayView utf8, qsizetype limit);

} // namespace huestrand
