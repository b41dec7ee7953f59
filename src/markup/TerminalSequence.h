// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace huestrand {

// One terminal escape sequence, as ECMA-48 shapes it: CSI (ESC [, parameter
// bytes, intermediate bytes, one final byte), the string sequences OSC, DCS,
// SOS, PM and APC (up to BEL or ESC \), or ESC, intermediate bytes and one
// final byte. The writer's escapes in the text and the reader of terminal
// code both take sequences by this one grammar.
struct TerminalSequence {
    enum class Kind { Csi, String, Other };
    Kind kind = Kind::Other;
    qsizetype length = 0;         // bytes from the ESC; a broken-off one ends before the stray byte
    bool cutOff = false;          // the input ended inside it
    const char* params = nullptr; // a CSI's parameter bytes
    qsizetype paramsLength = 0;
    char final = 0; // a CSI's final byte, 0 when it has none
};

// The sequence at p, an ESC before end.
TerminalSequence ReadTerminalSequence(const char* p, const char* end);

} // namespace huestrand
