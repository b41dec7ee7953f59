// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gradient/Gradient.h"

#include <QRandomGenerator>

namespace huestrand {

// The same gradient the other way round: the last stop first, every place
// mirrored, and a hue that only rose now only falls.
Gradient ReversedGradient(const Gradient& gradient);

// The stops kept in order, the ones between spread at even distances.
Gradient EvenlySpread(const Gradient& gradient);

// As many stops as the gradient has, at even places, each of a random hue
// at one OKLCh lightness and chroma (chosen at random within a band that
// reads well on a light or a dark page); space and hue are kept.
Gradient RandomPleasantStops(const Gradient& gradient, QRandomGenerator& random);

} // namespace huestrand
