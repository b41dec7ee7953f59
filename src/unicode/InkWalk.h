// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "unicode/GraphemeClusters.h"

#include <QByteArrayView>

#include <cstdint>

namespace huestrand {

// Of some clusters in a row, those that are not white space: what a reader
// sees ink of.
struct InkedClusters {
    qsizetype count = 0;
    QByteArrayView first;   // the first of them, empty when none
    qsizetype firstAt = -1; // its place in the text, in clusters from 0
};

// Walks a text's clusters in order, so many steps at a time, where a step is
// a cluster, or with skipSpaces a cluster that is not white space. Where the
// scan says the clusters are simple, 64 bytes go at once as masks of the
// clusters that start there and of the white ones among them, so a count
// over a long run of one colour costs a few bit counts a block.
class InkWalk {
public:
    // The text and its scan must outlive the walk.
    InkWalk(QByteArrayView utf8, const TextScan& scan, bool skipSpaces);

    // The inked clusters of the next steps steps (of what is left of them
    // at the text's end). White space the steps skip before the first is
    // passed over.
    InkedClusters take(qsizetype steps);

private:
    void inked(InkedClusters& to, const char* cluster, qsizetype length) const;

    QByteArrayView m_text;
    GraphemeCursor m_cursor; // past the block, when one is held
    bool m_skipSpaces;
    qsizetype m_clusters = 0; // clusters walked
    // The 64-byte block being taken: its clusters not yet taken, and of
    // those the ones that are not white space, as bits from block.
    const char* m_block = nullptr;
    const char* m_stretchEnd = nullptr;
    std::uint64_t m_starts = 0, m_ink = 0;
};

} // namespace huestrand
