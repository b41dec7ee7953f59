// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/WhiteSpaceTally.h"

#include "parallel/ForEachPart.h"
#include "unicode/WhiteSpace.h"

#include <algorithm>
#include <atomic>

namespace huestrand {
namespace {

// White_Space clusters in [from, to), two boundaries outside the scan's
// ranges: the simple stretches a block of bytes at a time, the rest cluster
// by cluster.
qsizetype countPart(QByteArrayView utf8, GraphemeCursor& walk, qsizetype from, qsizetype to) {
    const char* const text = utf8.data();
    qsizetype white = 0;
    walk.seek(from);
    ForEachStretch(
        walk, to,
        [&](qsizetype at, qsizetype end) { white += CountSimpleWhiteSpace(text + at, text + end); },
        [&](qsizetype at, qsizetype n) {
            white += IsWhiteSpaceCluster(QByteArrayView(text + at, n));
        });
    return white;
}

} // namespace

WhiteSpaceTally CountWhiteSpaceClusters(QByteArrayView utf8, const TextScan& scan) {
    std::vector<qsizetype> cuts{0};
    for (const TextScan::Mark& mark : scan.marks)
        cuts.push_back(mark.offset);
    cuts.push_back(utf8.size());
    const std::size_t parts = cuts.size() - 1;
    std::vector<qsizetype> white(parts);
    std::atomic<std::size_t> nextPart{0};
    ForEachPart(std::min(parts, MostThreads()), [&](std::size_t) {
        GraphemeCursor walk(utf8, scan);
        for (std::size_t k; (k = nextPart.fetch_add(1)) < parts;)
            white[k] = countPart(utf8, walk, cuts[k], cuts[k + 1]);
    });
    WhiteSpaceTally tally;
    tally.beforeMark.reserve(scan.marks.size());
    for (std::size_t k = 0; k < parts; ++k) {
        if (k > 0)
            tally.beforeMark.push_back(tally.total);
        tally.total += white[k];
    }
    return tally;
}

} // namespace huestrand
