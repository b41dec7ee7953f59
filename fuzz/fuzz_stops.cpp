// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The stops syntax on any text: refused with a message, or a gradient that
// formats to text that parses back to it, and whose sampler agrees with
// itself piece by piece in every space.
#include "gradient/Gradient.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace huestrand;

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "stops: %s\ntext: %s\n", what, text.toUtf8().constData());
    std::abort();
}

constexpr ColorSpace kSpaces[] = {ColorSpace::Srgb,  ColorSpace::SrgbLinear, ColorSpace::Oklab,
                                  ColorSpace::Oklch, ColorSpace::Hsl,        ColorSpace::Hsv};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the number of pieces to sample and the hue direction.
    const qsizetype pieces = data[0] & 0x3F;
    const HueDirection hue = HueDirection(data[0] >> 6);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString error;
    std::optional<Gradient> parsed = ParseStops(text, &error);
    if (!parsed) {
        if (error.isEmpty())
            fail("refused without a message", text);
        return 0;
    }
    if (parsed->stops.size() < 2)
        fail("fewer than two stops taken", text);
    const QString formatted = FormatStops(*parsed);
    const std::optional<Gradient> again = ParseStops(formatted);
    if (!again || *again != *parsed)
        fail("formatted stops do not parse back the same", formatted);
    for (ColorSpace space : kSpaces) {
        Gradient g = *parsed;
        g.space = space;
        g.hue = hue;
        const GradientSampler sampler(g, pieces);
        // A second sampler asked from the end, so its cache of the last run
        // never serves the answer the first one gives.
        const GradientSampler backwards(g, pieces);
        std::vector<ColorValue> expected(static_cast<std::size_t>(pieces));
        for (qsizetype j = pieces - 1; j >= 0; --j)
            expected[std::size_t(j)] = backwards.colorAt(j);
        for (qsizetype i = 0; i < pieces;) {
            const ColorValue color = sampler.colorAt(i);
            const qsizetype until = sampler.sameColorUntil(i);
            if (until <= i || until > pieces)
                fail("a colour run that does not move on", text);
            for (qsizetype j = i; j < until; ++j) {
                if (expected[std::size_t(j)] != color)
                    fail("a piece inside a run of another colour", text);
            }
            i = until;
        }
    }
    return 0;
}
