// Generator throughput against a plain memcpy of the same number of output bytes.
#include "generator/MakeGradientCode.h"

#include "MixedText.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstring>
#include <vector>

namespace {

void BM_MakeGradientCode(benchmark::State& state) {
    const QByteArray text = mixedText(state.range(0));
    qsizetype outBytes = 0;
    for (auto _ : state) {
        QByteArray code = huestrand::MakeGradientCode(
            text, huestrand::colors::clBlack, huestrand::colors::clWhite,
            huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag);
        outBytes = code.size();
        benchmark::DoNotOptimize(code.data());
    }
    state.SetBytesProcessed(state.iterations() * outBytes);
    state.counters["output_bytes"] = double(outBytes);
}

// The same number of output bytes as the generator writes for that input,
// copied once into a fresh buffer: the floor the generator is held against.
void BM_MemcpyOfOutput(benchmark::State& state) {
    const QByteArray text = mixedText(state.range(0));
    const qsizetype outBytes =
        huestrand::MakeGradientCode(text, huestrand::colors::clBlack, huestrand::colors::clWhite,
                                    huestrand::CodeKind::HtmlDoubleQuoted,
                                    huestrand::TagKind::SpanTag)
            .size();
    const std::vector<char> source(std::size_t(outBytes), 'x');
    for (auto _ : state) {
        QByteArray copy(outBytes, Qt::Uninitialized);
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * outBytes);
}

} // namespace

BENCHMARK(BM_MakeGradientCode)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfOutput)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

namespace {
void BM_CountClusters(benchmark::State& state) {
    const QByteArray text = mixedText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(huestrand::CountGraphemeClusters(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
} // namespace
BENCHMARK(BM_CountClusters)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
