// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace huestrand {

// The layouts name "MS Sans Serif" and "Courier New"; where those faces are
// not installed, map them to installed faces with close metrics so captions
// keep their size. Stored face names stay as they are.
void InstallFontSubstitutions();

} // namespace huestrand
