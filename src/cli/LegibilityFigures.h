// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "choices/CodeSettings.h"

#include <QString>
#include <QStringList>

namespace huestrand {

// The legibility figures --stats adds to its line, from " min_contrast=" on.
QString LegibilityFigures(const CodeSettings& settings, const CodeReport& report);

// One warning a pair of neighbouring stops that a colour-vision deficiency
// sees as one, without the program's name.
QStringList MergedStopsWarnings(const CodeSettings& settings);

} // namespace huestrand
