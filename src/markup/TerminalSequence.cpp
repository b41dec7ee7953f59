// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/TerminalSequence.h"

namespace huestrand {
namespace {

TerminalSequence csiAt(const char* p, const char* end) {
    TerminalSequence seq;
    seq.kind = TerminalSequence::Kind::Csi;
    const char* q = p + 2;
    seq.params = q;
    while (q != end && *q >= 0x30 && *q <= 0x3F)
        ++q;
    seq.paramsLength = q - seq.params;
    while (q != end && *q >= 0x20 && *q <= 0x2F)
        ++q;
    if (q == end) {
        seq.cutOff = true;
    } else if (*q >= 0x40 && *q <= 0x7E) {
        seq.final = *q++;
    } // else broken off before a byte that is no part of it
    seq.length = q - p;
    return seq;
}

TerminalSequence stringAt(const char* p, const char* end) {
    TerminalSequence seq;
    seq.kind = TerminalSequence::Kind::String;
    for (const char* q = p + 2; q != end; ++q) {
        if (*q == '\a') {
            seq.length = q + 1 - p;
            return seq;
        }
        if (*q == '\x1b' && q + 1 != end && q[1] == '\\') {
            seq.length = q + 2 - p;
            return seq;
        }
    }
    seq.cutOff = true;
    seq.length = end - p;
    return seq;
}

} // namespace

TerminalSequence ReadTerminalSequence(const char* p, const char* end) {
    const char* q = p + 1;
    if (q != end) {
        switch (*q) {
        case '[':
            return csiAt(p, end);
        case ']':
        case 'P':
        case 'X':
        case '^':
        case '_':
            return stringAt(p, end);
        default:
            break;
        }
    }
    // ESC, intermediate bytes, one final byte; anything else after them is
    // text, so a lone ESC never takes half of a character with it.
    TerminalSequence seq;
    while (q != end && *q >= 0x20 && *q <= 0x2F)
        ++q;
    seq.cutOff = q == end && q != p + 1;
    if (q != end && *q >= 0x30 && *q <= 0x7E)
        ++q;
    seq.length = q - p;
    return seq;
}

} // namespace huestrand
