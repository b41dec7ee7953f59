// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading gradient code back: about 28 MB of the generator's span code, read
// strictly as its own pieces and, with the tags in other case, by the general
// markup reader; and the stops fitted to what was read.
#include "color/WebColor.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"

#include "MixedText.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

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

} // namespace

BENCHMARK(BM_DecodeGeneratorSpanCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePastedSpanCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopsForDecoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopsForDecodedNearest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
