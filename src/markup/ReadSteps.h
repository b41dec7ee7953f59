// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/DecodeCode.h"

#include <functional>
#include <optional>

namespace huestrand {

// Calls step(colour) for each step of the gradient the code was written
// with, in order: the colour of a cluster that shows one, or nothing for a
// step the code shows no colour for. HTML and BB-code tag every cluster that
// takes a step. Terminal code resets the colour around a line break, which
// took a step unless white space took none (--skip-spaces); such white space
// is written in the colour before it with no code of its own. The bytes do
// not tell the two apart, so the caller says which to read.
enum class TerminalSpaces { TakeSteps, TakeNone };
void ForEachStep(const DecodeResult& result,
                 const std::function<void(std::optional<ColorValue>)>& step, TerminalSpaces spaces);

} // namespace huestrand
