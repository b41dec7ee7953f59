// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The text the churning helper stores beside its counter: its length varies
// from save to save, so a torn write shows as a file no save produced.
inline QString ChurnText(int n) {
    return QString(n % 97 + 1, QChar(u'a' + n % 26));
}
