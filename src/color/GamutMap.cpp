// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/GamutMap.h"

#include <algorithm>

namespace huestrand {
namespace {

constexpr double kJnd = kJustNoticeableDifference;
constexpr double kEpsilon = 0.0001;

// The search runs on linear light: the transfer function is increasing and
// keeps 0 and 1, so "within 0..1" and clipping give the same answers there,
// and ΔE_OK of a clipped colour needs no gamma round trip per step.
bool inUnitCube(Rgb c) {
    return c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1;
}

Rgb clipLinear(Rgb c) {
    return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

Rgb encode(Rgb linear) {
    return {LinearToSrgb(linear.r), LinearToSrgb(linear.g), LinearToSrgb(linear.b)};
}

} // namespace

bool InSrgbGamut(Rgb c) {
    return inUnitCube(c);
}

Rgb ClipToSrgb(Rgb c) {
    return clipLinear(c);
}

// The steps and their order are the published pseudo-code's, so that the
// result is the one browsers draw.
Rgb GamutMapToSrgb(Oklch origin, GamutMapWay* way) {
    GamutMapWay unused;
    GamutMapWay& w = way ? *way : unused;
    w.steps = 1;
    // Each step's outcome: 0 in gamut, 1 close enough to go on, 2 too far.
    const auto step = [&w](std::uint64_t outcome) { w.steps = w.steps << 2 | outcome; };
    if (origin.L >= 1) {
        w.exit = 1;
        return {1, 1, 1};
    }
    if (origin.L <= 0) {
        w.exit = 2;
        return {0, 0, 0};
    }
    // Only chroma changes below: the hue's direction is worked out once.
    const Oklab unit = FromOklch({origin.L, 1, origin.h});
    const auto labAt = [&](double chroma) {
        return Oklab{origin.L, unit.a * chroma, unit.b * chroma};
    };
    const Rgb originLinear = OklabToLinearRgb(labAt(origin.C));
    if (inUnitCube(originLinear)) {
        w.exit = 3;
        return encode(originLinear);
    }

    Rgb clipped = clipLinear(originLinear);
    double e = DeltaEOK(LinearRgbToOklab(clipped), labAt(origin.C));
    if (e < kJnd) {
        w.exit = 4;
        return encode(clipped);
    }
    w.exit = 5;
    double min = 0;
    double max = origin.C;
    bool minInGamut = true;
    while (max - min > kEpsilon) {
        const double chroma = (min + max) / 2;
        const Oklab current = labAt(chroma);
        const Rgb currentLinear = OklabToLinearRgb(current);
        if (minInGamut && inUnitCube(currentLinear)) {
            step(0);
            min = chroma;
            continue;
        }
        clipped = clipLinear(currentLinear);
        e = DeltaEOK(LinearRgbToOklab(clipped), current);
        if (e < kJnd) {
            if (kJnd - e < kEpsilon) {
                w.exit = 6;
                return encode(clipped);
            }
            step(1);
            minInGamut = false;
            min = chroma;
        } else {
            step(2);
            max = chroma;
        }
    }
    return encode(clipped);
}

} // namespace huestrand
