// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/ColorVision.h"

#include "color/Contrast.h"
#include "color/GamutMap.h"

#include <array>

namespace huestrand {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// The paper's matrices for severity 1.0, rows giving red, green and blue.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
// As in the other two matrices, each row adds up to about 1, so greys stay grey.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

// Multiplies the matrix by the colour as a column. Nothing is clamped, so a result can leave 0 to
// 1: linear red (1, 0, 0) through kProtanopia gets a blue of -0.003882.
Rgb apply(const Matrix& m, Rgb c) {
    return {m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b,
            m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b,
            m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b};
}

struct NamedVision {
    const char* name;
    ColorVision vision;
};
// Serves the lookup in both directions. A vision without a row here would get a null name and
// could not be chosen by name.
constexpr NamedVision kNames[] = {{"protanopia", ColorVision::Protanopia},
                                  {"deuteranopia", ColorVision::Deuteranopia},
                                  {"tritanopia", ColorVision::Tritanopia},
                                  {"achromatopsia", ColorVision::Achromatopsia}};

} // namespace

QString ColorVisionName(ColorVision vision) {
    for (const NamedVision& row : kNames) {
        if (row.vision == vision)
            return QLatin1String(row.name);
    }
    return QString();
}

// The match is exact and minds the case: "Protanopia" gives nullopt.
std::optional<ColorVision> ColorVisionFromName(const QString& name) {
    for (const NamedVision& row : kNames) {
        if (name == QLatin1String(row.name))
            return row.vision;
    }
    return std::nullopt;
}

Rgb SimulateLinear(ColorVision vision, Rgb linear) {
    switch (vision) {
    case ColorVision::Protanopia:
        return apply(kProtanopia, linear);
    case ColorVision::Deuteranopia:
        return apply(kDeuteranopia, linear);
    case ColorVision::Tritanopia:
        return apply(kTritanopia, linear);
    case ColorVision::Achromatopsia: {
        // Three equal channels make a grey with the luminance of the original colour.
        const double y = LinearLuminance(linear);
        return {y, y, y};
    }
    }
    // Reached only by a value outside the enumerators, which leaves the colour as it is.
    return linear;
}

// The matrices work on linear light, so the channels are decoded first and encoded again after
// clipping. Clipping must come before the encoding, as the matrices can give values below 0 or
// above 1.
ColorValue SimulateColorVision(ColorVision vision, ColorValue color) {
    const Rgb c = RgbOf(color);
    const Rgb seen = ClipToSrgb(
        SimulateLinear(vision, {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)}));
    return NearestColorValue({LinearToSrgb(seen.r), LinearToSrgb(seen.g), LinearToSrgb(seen.b)});
}

double SmallestStepSeen(const std::vector<ColorValue>& colors,
                        std::vector<MergedNeighbours>* merged) {
    if (colors.size() < 2)
        return 0;
    // Negative means nothing measured yet; 0 would not do, as it is a real distance between equal
    // colours.
    double smallest = -1;
    for (ColorVision vision : kColorVisions) {
        for (std::size_t i = 0; i + 1 < colors.size(); ++i) {
            const double seen = DeltaEOK(OklabOf(SimulateColorVision(vision, colors[i])),
                                         OklabOf(SimulateColorVision(vision, colors[i + 1])));
            if (smallest < 0 || seen < smallest)
                smallest = seen;
            // A pair that ordinary vision cannot tell apart either is not reported, though it
            // still counts for the minimum: two equal stops give 0 and no entry. The second
            // distance is worked out only for pairs that already fell below the limit.
            if (merged && seen < kJustNoticeableDifference &&
                DeltaEOK(OklabOf(colors[i]), OklabOf(colors[i + 1])) >= kJustNoticeableDifference)
                merged->push_back({vision, int(i), seen});
        }
    }
    return smallest;
}

} // namespace huestrand
