// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/WebColor.h"
#include "markup/DecodeCode.h"

#include <QStringList>

namespace huestrand {

inline QString hexOf(ColorValue c) {
    return FormatWebColor(c).mid(1);
}

// Each run as "rrggbb:text".
inline QStringList runsOf(const DecodeResult& r) {
    QStringList runs;
    for (const DecodedRun& run : r.runs)
        runs << hexOf(run.color) + QLatin1Char(':') +
                    QString::fromUtf8(r.text.mid(run.textBegin, run.textLength));
    return runs;
}

} // namespace huestrand
