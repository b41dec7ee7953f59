// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Generator throughput against a plain memcpy of the same number of output
// bytes; bytes_per_second counts output, input_rate the text read.
#include "markup/MakeGradientCode.h"
#include "unicode/GraphemeClusters.h"

#include "MixedText.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstring>
#include <vector>

namespace {

using TextMaker = QByteArray (*)(qsizetype);

// Both the generator benchmark and the memcpy one call this, so the two agree on the number of
// output bytes; changing the colours, kind or tag here moves both together.
QByteArray makeCode(const QByteArray& text) {
    return huestrand::MakeGradientCode(text, huestrand::colors::clBlack, huestrand::colors::clWhite,
                                       huestrand::CodeKind::HtmlDoubleQuoted,
                                       huestrand::TagKind::SpanTag);
}

// Call it after the timing loop, when iterations() holds the final count. kIsRate divides the
// total by the elapsed time: 1024 bytes over 1000 iterations in 0.01 s reports 102.4 million bytes
// a second.
void setInputRate(benchmark::State& state, const QByteArray& text) {
    state.counters["input_rate"] = benchmark::Counter(
        double(text.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The text maker is a template argument, so one body serves each kind of text. The input is built
// before the loop and stays out of the timing, while freeing each result falls inside it.
template <TextMaker Make> void BM_MakeGradientCode(benchmark::State& state) {
    const QByteArray text = Make(state.range(0));
    qsizetype outBytes = 0;
    for (auto _ : state) {
        QByteArray code = makeCode(text);
        // The input never changes between iterations, so the last size stands for all of them in
        // the totals below.
        outBytes = code.size();
        benchmark::DoNotOptimize(code.data());
    }
    state.SetBytesProcessed(state.iterations() * outBytes);
    state.counters["output_bytes"] = double(outBytes);
    setInputRate(state, text);
}

// The same number of output bytes as the generator writes for that input,
// copied once into a fresh buffer: the floor the generator is held against.
template <TextMaker Make> void BM_MemcpyOfOutput(benchmark::State& state) {
    const QByteArray text = Make(state.range(0));
    // One untimed run of the generator, needed only for the length of its output.
    const qsizetype outBytes = makeCode(text).size();
    // Filling the source here also touches its memory before timing starts; memcpy's cost does not
    // hang on the byte values.
    const std::vector<char> source(std::size_t(outBytes), 'x');
    for (auto _ : state) {
        // Allocated anew in each iteration, because the generator also returns a fresh array each
        // time; Uninitialized avoids writing the buffer twice.
        QByteArray copy(outBytes, Qt::Uninitialized);
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * outBytes);
    setInputRate(state, text);
}

template <TextMaker Make> void BM_CountClusters(benchmark::State& state) {
    const QByteArray text = Make(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(huestrand::CountGraphemeClusters(text));
    // Counting writes no output, so bytes_per_second here is the input read, unlike in the two
    // benchmarks above.
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

// Name() replaces the default name, which would carry the template argument. The sizes are 1024,
// 102400 and 1048576, passed to the text maker.
BENCHMARK_TEMPLATE(BM_MakeGradientCode, mixedText)
    ->Name("BM_MakeGradientCode")
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
// Keep these sizes equal to the generator's, so that each of its rows has a floor to compare with.
BENCHMARK_TEMPLATE(BM_MemcpyOfOutput, mixedText)
    ->Name("BM_MemcpyOfOutput")
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CountClusters, mixedText)
    ->Name("BM_CountClusters")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// Text that the plain fast path cannot take: every cluster through the full rules.
BENCHMARK_TEMPLATE(BM_MakeGradientCode, emojiText)
    ->Name("BM_MakeGradientCodeEmoji")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_MemcpyOfOutput, emojiText)
    ->Name("BM_MemcpyOfOutputEmoji")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_MakeGradientCode, chineseText)
    ->Name("BM_MakeGradientCodeChinese")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_MemcpyOfOutput, chineseText)
    ->Name("BM_MemcpyOfOutputChinese")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CountClusters, emojiText)
    ->Name("BM_CountClustersEmoji")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CountClusters, chineseText)
    ->Name("BM_CountClustersChinese")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
