// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/ReadSink.h"

namespace huestrand {

// Terminal codes: SGR colours, every other escape sequence dropped.
extern const KindReader kAnsiReader;

} // namespace huestrand
