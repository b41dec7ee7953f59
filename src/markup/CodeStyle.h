// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace huestrand {

// Text styles laid over the whole gradient, each where the kind can show it.
struct CodeStyles {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    constexpr bool any() const { return bold || italic || underline || strike; }
    friend constexpr bool operator==(const CodeStyles& a, const CodeStyles& b) {
        return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
               a.strike == b.strike;
    }
    friend constexpr bool operator!=(const CodeStyles& a, const CodeStyles& b) { return !(a == b); }
};

} // namespace huestrand
