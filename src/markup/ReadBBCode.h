// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/ReadSink.h"

namespace huestrand {

// BB-code: [color=...], the other known BB tags dropped, unknown brackets
// kept as text.
extern const KindReader kBBCodeReader;

// p ('[') starts a known BB tag.
bool StartsBBMarkup(const char* p, const char* end);

} // namespace huestrand
