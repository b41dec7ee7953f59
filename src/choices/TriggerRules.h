// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

#include <array>

namespace huestrand {

// A few whole texts are answered with a joke instead of markup; the window
// and the command line share the table.
enum class TriggerEffect {
    WriteReply,          // the reply replaces the code
    HideCode,            // the code is hidden until a ShowCode row fires
    ShowCode,            // the code is shown again
    WriteReplyHideInput, // the reply replaces the code, then the input is hidden for good
};

struct TriggerRule {
    QStringView trigger; // compared with the whole input text, exactly
    TriggerEffect effect;
    QStringView reply; // for the reply effects
};

// The nine rows, in the order they are tested.
const std::array<TriggerRule, 9>& TriggerRules();

// The row whose trigger text the text equals exactly, or null. No two rows
// share a trigger text, so at most one row fires for any text.
const TriggerRule* FindTrigger(QStringView text);

} // namespace huestrand
