// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fitting/RunFitting.h"
#include "gradient/Gradient.h"
#include "markup/CodeStyle.h"
#include "markup/CodeWriter.h"
#include "markup/TargetPalettes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace huestrand {

// The faults of the styles and the compact form: a style a template cannot
// show, the compact form of a kind without one or with choices it has no
// room for. Empty when all is well.
QString CheckTargetOptions(const CodeOptions& options);

// minimessage's compact form: one gradient tag whose colours the server
// spreads. Stops evenly spaced go as they are; others are sampled on the
// finest even grid (up to twenty steps) their positions fall on. Empty for
// fewer than two characters; clusters gets how many there are.
QByteArray MiniMessageCompact(QByteArrayView utf8Text, const Gradient& gradient, CodeStyles styles,
                              qsizetype* clusters);

// The runs (empty: one a step), each recoloured when asked, in the palette's
// nearest colours, neighbours of one colour joined.
std::vector<ColorRun> PaletteRuns(std::vector<ColorRun> runs, const GradientSampler& sampler,
                                  qsizetype steps, const TargetPalette& palette,
                                  const std::function<ColorValue(ColorValue)>& recolor);

} // namespace huestrand
