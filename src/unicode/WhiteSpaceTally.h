// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "unicode/GraphemeClusters.h"

#include <QByteArrayView>

#include <vector>

namespace huestrand {

// The White_Space clusters of a scanned text: in all, and before each of
// its scan's marks, so that a part between two marks knows where it stands
// among the clusters that are not white space.
struct WhiteSpaceTally {
    qsizetype total = 0;
    std::vector<qsizetype> beforeMark; // one for each of TextScan::marks
};

// The parts between the scan's marks are counted on threads of their own.
WhiteSpaceTally CountWhiteSpaceClusters(QByteArrayView utf8, const TextScan& scan);

} // namespace huestrand
