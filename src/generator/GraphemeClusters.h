#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <vector>

namespace huestrand {

// Walks UTF-8 text one grapheme cluster (one user-perceived character) at a
// time. Common Latin and Cyrillic text and line breaks are split by a fast
// path; anything that may combine (accents, emoji, flags, Indic, Hangul...)
// is handed to QTextBoundaryFinder. A byte that is not valid UTF-8 is a
// cluster of its own, so nothing is ever dropped or merged across it.
class GraphemeCursor {
public:
    explicit GraphemeCursor(QByteArrayView utf8);

    // Byte length of the next cluster, advancing past it; 0 at the end.
    qsizetype next() {
        // Most text is plain letters followed by plain letters or a line break.
        if (m_pos != m_end && m_pendingAt == m_pending.size()) {
            if (const int len = simpleLength(m_pos, m_end)) {
                const unsigned char* next = m_pos + len;
                if (next == m_end || isAsciiControl(*next) || simpleLength(next, m_end))
                    return advance(next);
            } else if (isAsciiControl(m_pos[0])) {
                const int breakLen =
                    (m_pos[0] == '\r' && m_pos + 1 != m_end && m_pos[1] == '\n') ? 2 : 1;
                return advance(m_pos + breakLen);
            }
        }
        return nextSlow();
    }

    struct CodePoint; // one decoded code point, for the full rules

    // Byte offset of the next cluster.
    qsizetype position() const { return m_pos - m_begin; }

private:
    static bool isAsciiControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
    // Byte length of the Simple code point at p, or 0 when it is not one of the
    // common Simple code points this inline check knows. Covers printable ASCII,
    // Latin-1 letters and Latin Extended (U+00A0-U+02FF but the soft hyphen),
    // Greek and Cyrillic (U+0380-U+047F) and U+04C0-U+04FF.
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
        return 0;
    }

    qsizetype advance(const unsigned char* to) {
        const qsizetype len = to - m_pos;
        m_prevStart = m_pos;
        m_pos = to;
        return len;
    }
    qsizetype nextSlow();
    void segment(const unsigned char* scanFrom, const CodePoint& prev);

    // Longest stretch handed to the full rules at once, and how many code
    // points past a window's cut they see.
    static constexpr qsizetype kWindowBytes = 16 * 1024;
    static constexpr int kLookahead = 8;

    const unsigned char* m_begin;
    const unsigned char* m_pos;
    const unsigned char* m_end;
    const unsigned char* m_prevStart = nullptr; // start of the cluster before m_pos
    // Cluster lengths already found in a stretch that needed the full rules.
    std::vector<qsizetype> m_pending;
    std::size_t m_pendingAt = 0;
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

// Offset of the first byte that does not start a well-formed UTF-8 sequence
// (overlong forms, surrogates and code points past U+10FFFF are not), or -1.
qsizetype FindInvalidUtf8(QByteArrayView utf8);

// Valid UTF-8 as a QString, a leading byte order mark kept as the text it is
// (QString::fromUtf8 drops it).
QString DecodeUtf8(QByteArrayView utf8);

// Number of grapheme clusters in the text.
qsizetype CountGraphemeClusters(QByteArrayView utf8);

// Number of grapheme clusters, but stops counting at limit (cheap "n <= 1").
qsizetype CountGraphemeClusters(QByteArrayView utf8, qsizetype limit);

} // namespace huestrand
