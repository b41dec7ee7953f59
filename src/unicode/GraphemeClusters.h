// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <vector>

struct UBreakIterator;

namespace huestrand {

// Byte length of the code point at p when it is one of the common ones that
// never join a neighbour that is one of them too or an ASCII control
// (Grapheme_Cluster_Break=Other: a pictograph among them joins only across a
// joiner, which is not one), else 0. Covers printable ASCII, U+00A0-U+02FF but the soft hyphen,
// Greek, Cyrillic and Armenian U+0370-U+0482 and U+048A-U+057F, General Punctuation but its
// controls, joiners and U+203C and U+2049, CJK punctuation and kana, the ideographs U+4000-U+9FFF
// and the full-width forms U+FF00-U+FF9D.
inline bool IsAsciiControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

namespace detail {

// Third bytes (their low six bits) of the simple three-byte code points, by
// their first two bytes.
inline std::uint64_t simpleThirdBytes(unsigned char b0, unsigned char b1) {
    constexpr auto bits = [](int from, int to) {
        return ((~std::uint64_t(0)) >> (63 - (to - from))) << from;
    };
    switch ((b0 << 8) | b1) {
    case 0xE280: // U+2000-203F but the controls, joiners and U+203C
        return ~(bits(0x0B, 0x0F) | bits(0x28, 0x2E) | bits(0x3C, 0x3C));
    case 0xE281: // U+2040-207F but U+2049 and the invisible operators
        return bits(0x00, 0x08) | bits(0x0A, 0x1F) | bits(0x30, 0x3F);
    case 0xE380: // CJK punctuation but its tone marks and U+3030, U+303D
        return bits(0x00, 0x29) | bits(0x31, 0x3C) | bits(0x3E, 0x3F);
    case 0xE381:
    case 0xE383:
    case 0xEFBC:
    case 0xEFBD:
        return ~std::uint64_t(0);
    case 0xE382: // kana but the combining sound marks
        return ~bits(0x19, 0x1A);
    case 0xEFBE: // full-width and half-width forms up to U+FF9D
        return bits(0x00, 0x1D);
    default:
        return 0;
    }
}

} // namespace detail

inline int SimpleCodePointLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80)
        return IsAsciiControl(b0) ? 0 : 1;
    if (end - p < 2 || (p[1] & 0xC0) != 0x80)
        return 0;
    if (b0 < 0xE0) {
        if (b0 == 0xC2)
            return (p[1] >= 0xA0 && p[1] != 0xAD) ? 2 : 0;
        if (b0 == 0xD2) // U+0483-U+0489 combine
            return (p[1] <= 0x82 || p[1] >= 0x8A) ? 2 : 0;
        return ((b0 >= 0xC3 && b0 <= 0xCB) || (b0 >= 0xCE && b0 <= 0xD5)) ? 2 : 0;
    }
    if (end - p < 3 || (p[2] & 0xC0) != 0x80)
        return 0;
    if (b0 >= 0xE4 && b0 <= 0xE9)
        return 3;
    return (detail::simpleThirdBytes(b0, p[1]) >> (p[2] & 0x3F)) & 1 ? 3 : 0;
}

// What one pass over UTF-8 text finds: whether it is valid, how many grapheme
// clusters it has, and the few stretches where the boundaries need Unicode's
// full rules. Everywhere else each cluster is one code point, but that CR LF
// is one: simple ones, ASCII controls, and others alone between controls.
struct TextScan {
    struct Range {
        qsizetype begin;
        qsizetype end;
    };
    qsizetype clusters = 0;
    qsizetype firstInvalid = -1; // offset of the first byte not valid UTF-8, or -1
    bool hasEscape = false;      // an ESC, where a terminal's escape sequence may begin
    // Ascending and apart; each begins and ends on a boundary. Invalid bytes
    // lie only in them, each a cluster of its own.
    std::vector<Range> fullRules;
    // Boundaries outside fullRules where the text may be taken up on its own,
    // ascending, each with the clusters before it; a long text has one every
    // part of its scan, a short one none.
    struct Mark {
        qsizetype offset;
        qsizetype clustersBefore;
    };
    std::vector<Mark> marks;
};
TextScan ScanText(QByteArrayView utf8);
// The scan in parts of about partBytes on up to threads threads (the calling
// one among them); the same scan but for the marks, one at each cut.
TextScan ScanTextInParts(QByteArrayView utf8, qsizetype partBytes, int threads);

// Byte length of the cluster at p outside TextScan::fullRules (p < end).
inline qsizetype SimpleClusterLength(const char* p, const char* end) {
    const unsigned char b = static_cast<unsigned char>(*p);
    if (b < 0x80)
        return (b == '\r' && p + 1 != end && p[1] == '\n') ? 2 : 1;
    return b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// Walks UTF-8 text one grapheme cluster (one user-perceived character, as
// Unicode's extended grapheme clusters have it) at a time. Between the
// stretches that its scan marks, each code point is a cluster; inside them,
// plain letters next to plain letters or controls are split inline and the
// rest is asked of ICU's character break iterator, which reads the bytes in
// place. A byte that is not valid UTF-8 is a cluster of its own, so nothing is
// ever dropped or merged across it.
class GraphemeCursor {
public:
    explicit GraphemeCursor(QByteArrayView utf8);
    // With the text's scan, which must outlive the cursor. The text may be
    // the scanned one's start up to a boundary outside the scan's ranges.
    GraphemeCursor(QByteArrayView utf8, const TextScan& scan);
    ~GraphemeCursor();
    GraphemeCursor(const GraphemeCursor&) = delete;
    GraphemeCursor& operator=(const GraphemeCursor&) = delete;

    // Byte length of the next cluster, advancing past it; 0 at the end.
    qsizetype next() {
        if (m_pos < m_simpleEnd) {
            const auto* p = reinterpret_cast<const char*>(m_pos);
            return advance(m_pos + SimpleClusterLength(p, p + (m_simpleEnd - m_pos)));
        }
        if (m_pos < m_rangeEnd) {
            if (const int len = inlineLength())
                return advance(m_pos + len);
        }
        return nextSlow();
    }

    // Byte offset of the next cluster.
    qsizetype position() const { return m_pos - m_begin; }

    // Where the clusters from position() on stop being SimpleClusterLength's
    // (position() itself when the next one is not), so that a writer may walk
    // them on its own and skipTo() the end of what it took.
    qsizetype simpleEnd() const { return std::max(m_simpleEnd, m_pos) - m_begin; }
    void skipTo(qsizetype position) { m_pos = m_begin + position; }
    // Takes the walk up anew at a boundary outside the scan's ranges, before
    // or after where it stands.
    void seek(qsizetype position);

private:
    // Byte length of the cluster at m_pos (in a range) when the inline test can
    // tell it: most text is plain letters followed by plain letters or a line
    // break, a boundary on both sides whatever came before.
    int inlineLength() const {
        if (const int len = SimpleCodePointLength(m_pos, m_rangeEnd)) {
            const unsigned char* next = m_pos + len;
            if (next == m_rangeEnd || IsAsciiControl(*next) ||
                SimpleCodePointLength(next, m_rangeEnd))
                return len;
        } else if (IsAsciiControl(m_pos[0])) {
            const bool crlf = m_pos[0] == '\r' && m_pos + 1 != m_rangeEnd && m_pos[1] == '\n';
            return crlf ? 2 : 1;
        }
        return 0;
    }
    qsizetype advance(const unsigned char* to) {
        const qsizetype len = to - m_pos;
        m_pos = to;
        return len;
    }
    qsizetype nextSlow();
    void startStretch();

    TextScan m_ownScan;
    const TextScan* m_scan;
    std::size_t m_nextRange = 0;
    const unsigned char* m_begin;
    const unsigned char* m_pos;
    const unsigned char* m_end;
    const unsigned char* m_simpleEnd; // end of the simple stretch at m_pos
    const unsigned char* m_rangeEnd;  // end of the full-rules range m_pos is in
    // ICU is shown the valid stretch [m_stretchBegin, m_stretchEnd); the end
    // is null until the full rules are first needed in the stretch.
    const unsigned char* m_stretchBegin;
    const unsigned char* m_stretchEnd = nullptr;
    UBreakIterator* m_breaks = nullptr;
    // The boundary ICU stands at, from m_stretchBegin; when the inline path
    // has moved on, ICU is asked for the boundary after m_pos instead.
    std::int32_t m_breakAt = -1;
};

// Walks the cursor from its position to the boundary `to`: stretch(begin,
// end) for each stretch of simple clusters, whole, and cluster(begin,
// length) for every other cluster.
template <typename S, typename C>
void ForEachStretch(GraphemeCursor& walk, qsizetype to, S&& stretch, C&& cluster) {
    for (qsizetype at = walk.position(); at < to; at = walk.position()) {
        if (const qsizetype simpleEnd = std::min(walk.simpleEnd(), to); simpleEnd > at) {
            stretch(at, simpleEnd);
            walk.skipTo(simpleEnd);
            continue;
        }
        const qsizetype n = walk.next();
        if (n == 0)
            return;
        cluster(at, n);
    }
}

// Number of grapheme clusters in the text.
qsizetype CountGraphemeClusters(QByteArrayView utf8);

// Number of grapheme clusters, but stops counting at limit (cheap "n <= 1").
qsizetype CountGraphemeClusters(QByteArrayView utf8, qsizetype limit);

} // namespace huestrand
