// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RunHuestrand.h"

int main(int argc, char** argv) {
    return huestrand::RunHuestrand(argc, argv);
}
