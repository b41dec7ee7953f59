// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace huestrand {

// The whole program: the application object, the main window with its about
// window, the event loop. Returns the process's exit status.
int RunHuestrand(int& argc, char** argv);

} // namespace huestrand
