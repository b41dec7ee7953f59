// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The gradient sampler's cost per piece, beside the default path it must keep
// up with: today's two-colour code on the same text.
#include "gradient/Gradient.h"
#include "markup/CodeWriter.h"
#include "markup/MakeGradientCode.h"
#include "unicode/GraphemeClusters.h"

#include "MixedText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>

namespace {

using namespace huestrand;

constexpr qsizetype kTenMegabytes = 10 << 20;

qsizetype clustersOf(qsizetype bytes) {
    return CountGraphemeClusters(mixedText(bytes), std::numeric_limits<qsizetype>::max());
}

Gradient threeStopOklch() {
    Gradient g = *ParseStops(u"#ff0000, #00ff00, #0000ff");
    g.space = ColorSpace::Oklch;
    return g;
}

// The whole default code in memory: the time the new paths are held against.
void BM_DefaultPathMakeGradientCode(benchmark::State& state) {
    const QByteArray text = mixedText(state.range(0));
    const qsizetype pieces = clustersOf(state.range(0));
    for (auto _ : state) {
        QByteArray code = MakeGradientCode(text, colors::clBlack, colors::clWhite,
                                           CodeKind::HtmlDoubleQuoted, TagKind::SpanTag);
        benchmark::DoNotOptimize(code.data());
    }
    state.SetItemsProcessed(state.iterations() * pieces);
}

// Every piece's colour asked for in turn, sampler built inside the loop.
void walkPieceByPiece(benchmark::State& state, const Gradient& g) {
    const qsizetype pieces = clustersOf(state.range(0));
    for (auto _ : state) {
        const GradientSampler sampler(g, pieces);
        std::uint32_t sum = 0;
        for (qsizetype i = 0; i < pieces; ++i)
            sum += sampler.colorAt(i).bits();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pieces);
}

// Whole runs of one colour at a time, as a writer that batches asks.
void walkByRuns(benchmark::State& state, const Gradient& g) {
    const qsizetype pieces = clustersOf(state.range(0));
    qsizetype runs = 0;
    for (auto _ : state) {
        const GradientSampler sampler(g, pieces);
        std::uint32_t sum = 0;
        runs = 0;
        for (qsizetype i = 0; i < pieces; i = sampler.sameColorUntil(i), ++runs)
            sum += sampler.colorAt(i).bits();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pieces);
    state.counters["runs"] = double(runs);
}

void BM_SamplerSrgbTwoStop(benchmark::State& state) {
    walkPieceByPiece(state, Gradient::TwoColor(colors::clBlack, colors::clWhite));
}

void BM_SamplerOklchThreeStop(benchmark::State& state) {
    walkPieceByPiece(state, threeStopOklch());
}

void BM_SamplerSrgbTwoStopRuns(benchmark::State& state) {
    walkByRuns(state, Gradient::TwoColor(colors::clBlack, colors::clWhite));
}

void BM_SamplerOklchThreeStopRuns(benchmark::State& state) {
    walkByRuns(state, threeStopOklch());
}

// A short text as the window redraws it on every key: building the sampler
// is most of the cost.
void BM_SamplerOklchThreeStopShort(benchmark::State& state) {
    walkPieceByPiece(state, threeStopOklch());
}

// The whole code of the 10 MB text for a three-stop OKLCH gradient and for
// the default path, timed in turns in one loop: oklch_over_default is the
// first's time over the second's. Every segment here is long, so each piece
// is coloured at its own place.
void BM_OklchThreeStopOverDefault(benchmark::State& state) {
    const QByteArray text = mixedText(state.range(0));
    const Gradient oklch = threeStopOklch();
    CodeOptions options;
    options.kind = CodeKind::HtmlDoubleQuoted;
    options.tag = TagKind::SpanTag;
    using Clock = std::chrono::steady_clock;
    const qsizetype pieces = clustersOf(state.range(0));
    Clock::duration defaultTime{}, samplerTime{}, codeTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QByteArray code = MakeGradientCode(text, colors::clBlack, colors::clWhite,
                                           CodeKind::HtmlDoubleQuoted, TagKind::SpanTag);
        benchmark::DoNotOptimize(code.data());
        const Clock::time_point sampling = Clock::now();
        const GradientSampler sampler(oklch, pieces);
        std::uint32_t sum = 0;
        for (qsizetype i = 0; i < pieces; i = sampler.sameColorUntil(i))
            sum += sampler.colorAt(i).bits();
        benchmark::DoNotOptimize(sum);
        const Clock::time_point writing = Clock::now();
        CodeResult result = MakeCode(text, oklch, options);
        benchmark::DoNotOptimize(result.code.data());
        const Clock::time_point end = Clock::now();
        defaultTime += sampling - start;
        samplerTime += writing - sampling;
        codeTime += end - writing;
    }
    const double base = std::chrono::duration<double>(defaultTime).count();
    state.counters["sampler_over_default"] =
        std::chrono::duration<double>(samplerTime).count() / base;
    state.counters["code_over_default"] = std::chrono::duration<double>(codeTime).count() / base;
}

} // namespace

BENCHMARK(BM_OklchThreeStopOverDefault)->Arg(kTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultPathMakeGradientCode)->Arg(kTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamplerSrgbTwoStop)->Arg(kTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamplerOklchThreeStop)->Arg(kTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamplerSrgbTwoStopRuns)->Arg(kTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamplerOklchThreeStopRuns)->Arg(kTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamplerOklchThreeStopShort)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
