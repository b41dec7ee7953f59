/*
 * Brings an Oklch colour into sRGB by lowering its chroma, with lightness and hue held until the
 * final clip. Colours already in range pass through; for others a bisection seeks the chroma whose
 * clipped form differs from it by just under kJnd.
 */
#include "generator/GamutMap.h"

#include <algorithm>

namespace huestrand {
namespace {

constexpr double kJnd = 0.02;
constexpr double kEpsilon = 0.0001;

Rgb srgbOf(Oklch lch) {
    return OklabToSrgb(FromOklch(lch));
}

// ΔE_OK between a colour and its clipped form.
double clipError(Rgb clipped, Oklch current) {
    return DeltaEOK(SrgbToOklab(clipped), FromOklch(current));
}

} // namespace

bool InSrgbGamut(Rgb c) {
    return c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1;
}

Rgb ClipToSrgb(Rgb c) {
    return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

// The steps and their order are the published pseudo-code's, so that the
// result is the one browsers draw.
Rgb GamutMapToSrgb(Oklch origin) {
    if (origin.L >= 1)
        return {1, 1, 1};
    if (origin.L <= 0)
        return {0, 0, 0};
    const Rgb originRgb = srgbOf(origin);
    if (InSrgbGamut(originRgb))
        return originRgb;

    Oklch current = origin;
    Rgb clipped = ClipToSrgb(originRgb);
    double e = clipError(clipped, current);
    if (e < kJnd)
        return clipped;
    double min = 0;
    double max = origin.C;
    bool minInGamut = true;
    // The interval halves each round, so a chroma of 0.4 needs at most 12 rounds (0.4 / 4096 <
    // 0.0001).
    while (max - min > kEpsilon) {
        const double chroma = (min + max) / 2;
        current.C = chroma;
        const Rgb currentRgb = srgbOf(current);
        // After a clipped probe has come within kJnd, min is itself out of gamut, so the gamut
        // test is skipped.
        if (minInGamut && InSrgbGamut(currentRgb)) {
            min = chroma;
            continue;
        }
        clipped = ClipToSrgb(currentRgb);
        e = clipError(clipped, current);
        if (e < kJnd) {
            if (kJnd - e < kEpsilon)
                return clipped;
            minInGamut = false;
            min = chroma;
        } else {
            max = chroma;
        }
    }
    // Holds the last probe that was clipped, or the clipped origin if none was.
    return clipped;
}

} // namespace huestrand
