// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/Contrast.h"

#include <algorithm>
#include <cmath>

namespace huestrand {
namespace {

// APCA 0.0.98G-4g, the constants its published reference uses.
constexpr double kMainTrc = 2.4;
// Finer than the weights in LinearLuminance and meant for another formula; the two sets are not
// interchangeable.
constexpr double kRedCoefficient = 0.2126729;
constexpr double kGreenCoefficient = 0.7151522;
constexpr double kBlueCoefficient = 0.0721750;
constexpr double kNormBackground = 0.56;
constexpr double kNormText = 0.57;
constexpr double kReverseText = 0.62;
constexpr double kReverseBackground = 0.65;
constexpr double kBlackThreshold = 0.022;
constexpr double kBlackClamp = 1.414;
constexpr double kScaleBlackOnWhite = 1.14;
constexpr double kScaleWhiteOnBlack = 1.14;
constexpr double kOffsetBlackOnWhite = 0.027;
constexpr double kOffsetWhiteOnBlack = 0.027;
constexpr double kDeltaYMin = 0.0005;
constexpr double kLowClip = 0.1;

// APCA's screen luminance: a plain 2.4 power, not the sRGB curve, as it
// models what a monitor shows.
double screenLuminance(ColorValue c) {
    const auto channel = [](int v) { return std::pow(v / 255.0, kMainTrc); };
    return kRedCoefficient * channel(RedOf(c)) + kGreenCoefficient * channel(GreenOf(c)) +
           kBlueCoefficient * channel(BlueOf(c));
}

// Near black a screen's flare lifts what the eye gets.
double softClampBlack(double y) {
    // The lift shrinks to 0 at the threshold, so the curve has no jump there. Black gets the most:
    // 0.022 to the power 1.414, about 0.0045.
    return y >= kBlackThreshold ? y : y + std::pow(kBlackThreshold - y, kBlackClamp);
}

} // namespace

// The weights add up to 1, so a grey (y, y, y) gives back y. The input must be linear already;
// RelativeLuminance decodes the sRGB curve first.
double LinearLuminance(Rgb linear) {
    return 0.2126 * linear.r + 0.7152 * linear.g + 0.0722 * linear.b;
}

double RelativeLuminance(ColorValue color) {
    const Rgb c = RgbOf(color);
    return LinearLuminance({SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)});
}

// Sorting the two makes the order of arguments irrelevant. The 0.05 keeps the divisor above 0 for
// black: white on black is 1.05 / 0.05 = 21.
double ContrastRatioOfLuminances(double a, double b) {
    const double lighter = std::max(a, b), darker = std::min(a, b);
    return (lighter + 0.05) / (darker + 0.05);
}

double ContrastRatio(ColorValue a, ColorValue b) {
    return ContrastRatioOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}

// Unlike ContrastRatio, swapping the arguments changes more than the sign, because each polarity
// has its own exponents.
double LightnessContrast(ColorValue text, ColorValue background) {
    const double textY = softClampBlack(screenLuminance(text));
    const double backgroundY = softClampBlack(screenLuminance(background));
    if (std::fabs(backgroundY - textY) < kDeltaYMin)
        return 0;
    double lc = 0;
    if (backgroundY > textY) {
        const double sapc = (std::pow(backgroundY, kNormBackground) - std::pow(textY, kNormText)) *
                            kScaleBlackOnWhite;
        // A weak contrast drops to 0 before the offset is taken off, so the result cannot change
        // sign. At 0.1 the value is 0.073, or Lc 7.3; black on white comes to about 106.
        lc = sapc < kLowClip ? 0 : sapc - kOffsetBlackOnWhite;
    } else {
        const double sapc =
            (std::pow(backgroundY, kReverseBackground) - std::pow(textY, kReverseText)) *
            kScaleWhiteOnBlack;
        // The value is negative here, so the limit and the offset are mirrored; white on black
        // comes to about -108.
        lc = sapc > -kLowClip ? 0 : sapc + kOffsetWhiteOnBlack;
    }
    return lc * 100;
}

} // namespace huestrand
