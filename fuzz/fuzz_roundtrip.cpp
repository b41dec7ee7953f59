// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Generate, then read back: code written for any valid UTF-8 text and any
// gradient must read back to the same text, each coloured character in the
// colour the sampler gave it, and the same as the general writer's. The input picks the kind, the
// options and the stops; the rest of it is the text.
#include "markup/CodeWriter.h"
#include "markup/DecodeCode.h"
#include "unicode/Utf8.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace huestrand;

namespace {

constexpr CodeKind kKinds[] = {CodeKind::HtmlDoubleQuoted, CodeKind::HtmlSingleQuoted,
                               CodeKind::HtmlUnquoted, CodeKind::BBCode, CodeKind::Ansi};
constexpr ColorSpace kSpaces[] = {ColorSpace::Srgb,  ColorSpace::SrgbLinear, ColorSpace::Oklab,
                                  ColorSpace::Oklch, ColorSpace::Hsl,        ColorSpace::Hsv};
constexpr HueDirection kHues[] = {HueDirection::Shorter, HueDirection::Longer,
                                  HueDirection::Increasing, HueDirection::Decreasing};

[[noreturn]] void fail(const char* what, const QByteArray& code) {
    std::fprintf(stderr, "round trip: %s\ncode: %s\n", what, code.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    CodeOptions options;
    options.kind = in.PickValueInArray(kKinds);
    options.tag = in.ConsumeBool() ? TagKind::SpanTag : TagKind::FontTag;
    const bool html = options.kind != CodeKind::BBCode && options.kind != CodeKind::Ansi;
    options.escape = html && in.ConsumeBool();
    options.skipSpaces = in.ConsumeBool();
    // Runs of several characters are read back exactly only where the text
    // cannot be mistaken for markup: escaped HTML.
    const bool merge = options.escape && in.ConsumeBool();
    if (merge)
        options.merge = in.ConsumeIntegralInRange(0, 100) / 1000.0;

    Gradient gradient;
    gradient.space = in.PickValueInArray(kSpaces);
    gradient.hue = in.PickValueInArray(kHues);
    const int stops = in.ConsumeIntegralInRange(2, 6);
    for (int k = 0; k < stops; ++k) {
        GradientStop stop;
        stop.color = ColorValue(in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFFu);
        if (in.ConsumeBool())
            stop.position = in.ConsumeIntegralInRange(-50'000'000, 150'000'000) / 1e6;
        gradient.stops.append(stop);
    }
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray text(rest.data(), qsizetype(rest.size()));
    if (FindInvalidUtf8(text) >= 0)
        return 0;
    // An escape character in the text would start a terminal code of its own.
    if (options.kind == CodeKind::Ansi && text.contains('\x1b'))
        return 0;

    const CodeResult made = MakeCode(text, gradient, options);
    if (made.status != CodeWriter::Status::Ok) {
        if (made.error.isEmpty())
            fail("refused without a message", made.code);
        return 0;
    }
    // The fast writer, which one piece a character takes, writes what the
    // general writer does; a recolouring that changes nothing is the general one's.
    CodeOptions general = options;
    general.recolor = [](ColorValue c) { return c; };
    if (!merge && MakeCode(text, gradient, general).code != made.code)
        fail("the fast writer's code differs from the general writer's", made.code);
    QString error;
    const std::optional<DecodeResult> read = DecodeGradientCode(made.code, &error);
    if (!read) {
        // Only code with no colour in it may be refused: none for a text of
        // one character, or the text as it was.
        if (!made.code.isEmpty() && made.code != text)
            fail("own code refused", made.code);
        return 0;
    }
    if (read->text != text)
        fail("text differs", made.code);
    // Terminal code with a line break or skipped white space is checked for
    // its text only.
    if (merge || (options.kind == CodeKind::Ansi &&
                  (options.skipSpaces || text.contains('\n') || text.contains('\r'))))
        return 0;
    const std::vector<ColorValue> colors = DecodedClusterColors(*read);
    const GradientSampler sampler(gradient, qsizetype(colors.size()));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] != sampler.colorAt(qsizetype(i)))
            fail("a colour differs", made.code);
    }
    return 0;
}
