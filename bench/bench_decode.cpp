// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading gradient code back: about 28 MB of the generator's span code, read
// strictly as its own pieces and, with the tags in other case, by the general
// markup reader; every class of input from 1 to 16 MB, whose time per MB
// stays flat when the reader is linear; and the stops fitted to what was read.
#include "color/WebColor.h"
#include "markup/CodeStream.h"
#include "markup/CodeWriter.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"

#include "MixedText.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

constexpr qsizetype kCodeBytes = 28 * 1000 * 1000;

// Span code of mixed text, about kCodeBytes long.
const QByteArray& spanCode() {
    static const QByteArray code = [] {
        // A span piece is 35 bytes of markup around a character of 1-2 bytes.
        const QByteArray text = mixedText(kCodeBytes / 37 * 14 / 10);
        return huestrand::MakeGradientCode(
            text, huestrand::RgbColor(255, 0, 0), huestrand::RgbColor(0, 0, 255),
            huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag);
    }();
    return code;
}

// The same code as another tool might write it: tags in capitals.
const QByteArray& pastedCode() {
    static const QByteArray code = QByteArray(spanCode())
                                       .replace("<span style=\"color:", "<SPAN STYLE=\"COLOR:")
                                       .replace("</span>", "</SPAN>");
    return code;
}

void decode(benchmark::State& state, const QByteArray& code) {
    qsizetype runs = 0;
    for (auto _ : state) {
        std::optional<huestrand::DecodeResult> result = huestrand::DecodeGradientCode(code);
        runs = qsizetype(result->runs.size());
        benchmark::DoNotOptimize(result->text.data());
    }
    state.SetBytesProcessed(state.iterations() * code.size());
    state.counters["code_bytes"] = double(code.size());
    state.counters["runs"] = double(runs);
}

void BM_DecodeGeneratorSpanCode(benchmark::State& state) {
    decode(state, spanCode());
}

void BM_DecodePastedSpanCode(benchmark::State& state) {
    decode(state, pastedCode());
}

// One input class: a head, then a unit repeated to the size asked for.
struct InputClass {
    const char* name;
    const char* head;
    const char* unit;
};

const InputClass kInputClasses[] = {
    {"own span code", nullptr, nullptr},
    {"own ansi code", nullptr, nullptr},
    {"pasted html", "", "<SPAN STYLE='color: rgb(255,0,0)'>ab</SPAN> <b>c</b><br>"},
    {"pasted bbcode", "", "[color=red]ab[/color] [b]c[/b] [x]"},
    {"bbcode colours that do not parse", "[color=#f00]a", "[color=x]b"},
    {"nested html spans left open", "", "<span style=\"color:#ff0000\">a"},
    {"stray closing tags under open ones", "<font color=red>a<i><i><i><i><i><i><i><i>", "</b>x"},
    {"character references", "<font color=red>", "&copy;&#x1F600;&notit;&amp x&#55296;&nGt;"},
    {"tags broken by '<'", "<font color=red>a</font>", "<a x=\"1\"<"},
    {"bbcode tags broken by '['", "[color=red]a[/color]", "[color=#ff0000 "},
    {"terminal codes", "\x1b[38;2;255;0;0m", "\x1b[1;2;3;38;5;196;48;2;1;2;3mab\x1b[0m\x1b]0;t\a"},
};

QByteArray ansiCode(const QByteArray& text) {
    huestrand::CodeOptions options;
    options.kind = huestrand::CodeKind::Ansi;
    huestrand::CodeWriter writer(text,
                                 huestrand::Gradient::TwoColor(huestrand::RgbColor(255, 0, 0),
                                                               huestrand::RgbColor(0, 0, 255)),
                                 options);
    QByteArray code;
    while (!writer.atEnd())
        code += writer.nextChunk();
    return code;
}

QByteArray inputOfClass(const InputClass& c, qsizetype bytes) {
    if (!c.unit) {
        const bool ansi = std::string_view(c.name) == "own ansi code";
        const QByteArray text = mixedText(bytes / (ansi ? 20 : 37) * 14 / 10);
        if (ansi)
            return ansiCode(text);
        return huestrand::MakeGradientCode(
            text, huestrand::RgbColor(255, 0, 0), huestrand::RgbColor(0, 0, 255),
            huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag);
    }
    QByteArray code(c.head);
    const QByteArray unit(c.unit);
    code.reserve(bytes + unit.size());
    while (code.size() < bytes)
        code += unit;
    return code;
}

// Time per MB of each input class at 1, 2, 4, 8 and 16 MB, read whole as the
// window reads it (/0) or as a stream of 1 MiB chunks as --decode does (/1).
void BM_DecodeInputClass(benchmark::State& state) {
    const InputClass& c = kInputClasses[state.range(0)];
    const QByteArray code = inputOfClass(c, state.range(1) << 20);
    constexpr qsizetype kChunk = 1 << 20;
    for (auto _ : state) {
        if (state.range(2) == 0) {
            std::optional<huestrand::DecodeResult> result = huestrand::DecodeGradientCode(code);
            benchmark::DoNotOptimize(result);
            continue;
        }
        qsizetype text = 0;
        huestrand::CodeStream stream([&text](QByteArrayView t) {
            text += t.size();
            return true;
        });
        bool read = true;
        for (qsizetype at = 0; read && at < code.size(); at += kChunk)
            read = stream.feed(QByteArrayView(code).sliced(at, std::min(kChunk, code.size() - at)));
        benchmark::DoNotOptimize(read && stream.finish());
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(c.name);
    state.SetBytesProcessed(state.iterations() * code.size());
    state.counters["MB"] = double(state.range(1));
}

void inputClassArgs(benchmark::internal::Benchmark* b) {
    for (int reader = 0; reader <= 1; ++reader) {
        for (int c = 0; c < int(std::size(kInputClasses)); ++c) {
            for (int mb = 1; mb <= 16; mb *= 2)
                b->Args({c, mb, reader});
        }
    }
}

// The 10 MB mixed text: its default code written (to nowhere), beside that
// code read back as a stream, as --decode reads it, with the stops fitted.
const QByteArray& tenMegabyteText() {
    static const QByteArray text = mixedText(10 * 1000 * 1000);
    return text;
}

void BM_WriteDefaultCode10MB(benchmark::State& state) {
    const QByteArray& text = tenMegabyteText();
    qsizetype bytes = 0;
    for (auto _ : state) {
        huestrand::CodeWriter writer(
            text,
            huestrand::Gradient::TwoColor(huestrand::RgbColor(0, 0, 0),
                                          huestrand::RgbColor(255, 255, 255)),
            huestrand::CodeOptions());
        bytes = 0;
        while (!writer.atEnd())
            bytes += writer.nextChunk().size();
    }
    state.counters["code_mb"] = double(bytes) / 1e6;
}

void BM_StreamDefaultCode10MB(benchmark::State& state) {
    const QByteArray code = huestrand::MakeGradientCode(
        tenMegabyteText(), huestrand::RgbColor(0, 0, 0), huestrand::RgbColor(255, 255, 255),
        huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag);
    constexpr qsizetype kChunk = 1 << 20;
    for (auto _ : state) {
        qsizetype text = 0;
        huestrand::CodeStream stream([&text](QByteArrayView t) {
            text += t.size();
            return true;
        });
        for (qsizetype at = 0; at < code.size(); at += kChunk)
            stream.feed(QByteArrayView(code).sliced(at, std::min(kChunk, code.size() - at)));
        stream.finish();
        if (state.range(0)) {
            huestrand::Gradient g = stream.stops();
            benchmark::DoNotOptimize(g.stops.data());
        }
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(state.range(0) ? "with the stops" : "text only");
    state.counters["code_mb"] = double(code.size()) / 1e6;
}

void BM_StopsForDecoded(benchmark::State& state) {
    const huestrand::DecodeResult result = *huestrand::DecodeGradientCode(spanCode());
    for (auto _ : state) {
        huestrand::Gradient g = huestrand::StopsForDecoded(result);
        benchmark::DoNotOptimize(g.stops.data());
    }
    state.counters["clusters"] = double(result.clusters);
}

// Colours no srgb stops give (a three-stop oklch gradient in runs of seven),
// as many clusters as the span code has: the search for the nearest stops.
void BM_StopsForDecodedNearest(benchmark::State& state) {
    const qsizetype n = huestrand::DecodeGradientCode(spanCode())->clusters;
    huestrand::Gradient g = *huestrand::ParseStops(u"#ff0000, #00ff00, #0000ff");
    g.space = huestrand::ColorSpace::Oklch;
    const huestrand::GradientSampler sampler(g, n);
    QByteArray code;
    for (qsizetype i = 0; i < n; ++i)
        code += "[color=" + huestrand::FormatWebColor(sampler.colorAt(i - i % 7)).toLatin1() +
                "]a[/color]";
    const huestrand::DecodeResult result = *huestrand::DecodeGradientCode(code);
    for (auto _ : state) {
        huestrand::Gradient stops = huestrand::StopsForDecoded(result);
        benchmark::DoNotOptimize(stops.stops.data());
    }
    state.counters["clusters"] = double(result.clusters);
}

// Our own BB-code of the gradient over n characters, a colour each.
QByteArray ownBbCode(const huestrand::Gradient& g, qsizetype n) {
    const huestrand::GradientSampler sampler(g, n);
    QByteArray code;
    for (qsizetype i = 0; i < n; ++i)
        code += "[color=" + huestrand::FormatWebColor(sampler.colorAt(i)).toLatin1() + "]a[/color]";
    return code;
}

// The benchmark fails unless the stops found give every colour again.
void requireExact(benchmark::State& state, const huestrand::Gradient& found,
                  const std::vector<huestrand::ColorValue>& given) {
    const huestrand::GradientSampler back(found, qsizetype(given.size()));
    for (qsizetype i = 0; i < qsizetype(given.size()); ++i) {
        if (back.colorAt(i) != given[std::size_t(i)]) {
            state.SkipWithError("the stops found do not give every colour again");
            return;
        }
    }
}

// Our own BB-code of many stops evenly spread over 100 000 clusters, between
// them, in srgb (0) or oklch (1): the stops found give every colour again.
void BM_StopsForDecodedMany(benchmark::State& state) {
    constexpr qsizetype n = 100'000;
    const int count = int(state.range(0));
    huestrand::Gradient g;
    g.space = state.range(1) ? huestrand::ColorSpace::Oklch : huestrand::ColorSpace::Srgb;
    std::uint32_t seed = 12345;
    for (int k = 0; k < count; ++k) {
        seed = seed * 1664525u + 1013904223u;
        g.stops.append({huestrand::ColorValue(seed >> 8), std::nullopt});
    }
    const huestrand::DecodeResult result = *huestrand::DecodeGradientCode(ownBbCode(g, n));
    huestrand::Gradient stops;
    for (auto _ : state) {
        stops = huestrand::StopsForDecoded(result);
        benchmark::DoNotOptimize(stops.stops.data());
    }
    requireExact(state, stops, huestrand::DecodedClusterColors(result));
    state.counters["stops"] = double(stops.stops.size());
}

// Our own BB-code of a million characters with five stops evenly spread,
// the three inner ones between clusters, in one space and hue direction
// (the args): the stops found between clusters, an error when they do not
// give every colour again.
void BM_StopsForDecodedBetween(benchmark::State& state) {
    constexpr qsizetype kClusters = 1'000'000;
    huestrand::Gradient g = *huestrand::ParseStops(u"#ff0000, #00ff00, #0000ff, #123456, #fedcba");
    g.space = huestrand::ColorSpace(state.range(0));
    g.hue = huestrand::HueDirection(state.range(1));
    const huestrand::DecodeResult result = *huestrand::DecodeGradientCode(ownBbCode(g, kClusters));
    huestrand::Gradient found;
    for (auto _ : state) {
        found = huestrand::StopsForDecoded(result);
        benchmark::DoNotOptimize(found.stops.data());
    }
    requireExact(state, found, huestrand::DecodedClusterColors(result));
    state.SetLabel((huestrand::ColorSpaceName(g.space) + QLatin1Char(' ') +
                    huestrand::HueDirectionName(g.hue) + QLatin1String(": ") +
                    huestrand::FormatStops(found))
                       .toStdString());
}

void betweenArgs(benchmark::internal::Benchmark* b) {
    using huestrand::ColorSpace;
    using huestrand::HueDirection;
    const std::pair<ColorSpace, HueDirection> rows[] = {
        {ColorSpace::Srgb, HueDirection::Shorter},  {ColorSpace::SrgbLinear, HueDirection::Shorter},
        {ColorSpace::Oklab, HueDirection::Shorter}, {ColorSpace::Oklch, HueDirection::Shorter},
        {ColorSpace::Oklch, HueDirection::Longer},  {ColorSpace::Hsl, HueDirection::Increasing},
        {ColorSpace::Hsv, HueDirection::Decreasing}};
    for (const auto& [space, hue] : rows)
        b->Args({int(space), int(hue)});
}

} // namespace

BENCHMARK(BM_DecodeGeneratorSpanCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePastedSpanCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDefaultCode10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamDefaultCode10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeInputClass)->Apply(inputClassArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopsForDecoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopsForDecodedNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopsForDecodedMany)
    ->Args({12, 0})
    ->Args({64, 0})
    ->Args({12, 1})
    ->Args({64, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopsForDecodedBetween)->Apply(betweenArgs)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
