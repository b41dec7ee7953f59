#pragma once

#include <QByteArrayView>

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
    qsizetype next();

    // Byte offset of the next cluster.
    qsizetype position() const { return m_pos - m_begin; }

private:
    qsizetype nextSlow();

    const unsigned char* m_begin;
    const unsigned char* m_pos;
    const unsigned char* m_end;
    // Cluster lengths already found in a stretch that needed the full rules.
    std::vector<qsizetype> m_pending;
    std::size_t m_pendingAt = 0;
};

// Number of grapheme clusters in the text.
qsizetype CountGraphemeClusters(QByteArrayView utf8);

// Number of grapheme clusters, but stops counting at limit (cheap "n <= 1").
qsizetype CountGraphemeClusters(QByteArrayView utf8, qsizetype limit);

} // namespace huestrand
