// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/Oklab.h"

#include <QString>

#include <optional>
#include <vector>

namespace huestrand {

// The colour-vision deficiencies that can be simulated, each at full severity.
enum class ColorVision : int {
    Protanopia = 0,    // no long-wave (red) cones
    Deuteranopia = 1,  // no medium-wave (green) cones
    Tritanopia = 2,    // no short-wave (blue) cones
    Achromatopsia = 3, // no colour at all, only lightness
};

inline constexpr ColorVision kColorVisions[] = {ColorVision::Protanopia, ColorVision::Deuteranopia,
                                                ColorVision::Tritanopia,
                                                ColorVision::Achromatopsia};

// "protanopia", "deuteranopia", "tritanopia", "achromatopsia".
QString ColorVisionName(ColorVision vision);
std::optional<ColorVision> ColorVisionFromName(const QString& name);

// What a person with the deficiency sees, in linear sRGB (not clamped): the
// Machado, Oliveira and Fernandes matrices at severity 1, and the luminance
// as grey for achromatopsia.
Rgb SimulateLinear(ColorVision vision, Rgb linear);

// The same for an explicit colour, clamped into sRGB and rounded to 8 bits.
ColorValue SimulateColorVision(ColorVision vision, ColorValue color);

// Two neighbours (colours first and first + 1) that a vision sees within a
// just-noticeable difference, though ordinary vision tells them apart.
struct MergedNeighbours {
    ColorVision vision;
    int first = 0;
    double distance = 0; // ΔE_OK as that vision sees them
};

// The smallest ΔE_OK between neighbouring colours as any of the
// deficiencies sees them (0 with fewer than two colours); the neighbours
// that merge go into merged when it is given.
double SmallestStepSeen(const std::vector<ColorValue>& colors,
                        std::vector<MergedNeighbours>* merged = nullptr);

} // namespace huestrand
