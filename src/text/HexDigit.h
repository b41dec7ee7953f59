// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>

namespace huestrand {

// The value of one hex digit, any case; -1 for anything else (non-ASCII
// digits included).
int HexDigit(QChar c);
int HexDigit(char c);

} // namespace huestrand
