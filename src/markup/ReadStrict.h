// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/DecodeCode.h"

#include <QByteArrayView>

#include <optional>

namespace huestrand {

// Code the generator wrote, read strictly: nothing but its pieces of one
// format, with untagged white space between them, and no markup inside a
// piece. There a run's text is everything up to its closing tag, which keeps
// merged runs of text like "a<" or "x]" exact. HTML text is unescaped only
// when all of it reads as escaped: no raw markup character, and every '&' a
// character reference. Nothing when the code is not of that form.
std::optional<DecodeResult> ReadGeneratorCode(QByteArrayView code);

} // namespace huestrand
