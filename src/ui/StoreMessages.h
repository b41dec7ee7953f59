// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace huestrand {

// The main window's two message boxes about the settings store.
QString ReadErrorCaption();
QString ReadErrorText();
QString WriteErrorCaption();
QString WriteErrorText();

} // namespace huestrand
