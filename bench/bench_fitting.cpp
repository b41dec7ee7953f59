// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Merging and fitting runs on a million clusters along a three-stop gradient.
#include "fitting/RunFitting.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Exact colours of n clusters on red -> white -> blue, interpolated in linear light
// (in gamut, and a bent path in OKLab).
std::vector<huestrand::Oklab> threeStopTargets(qsizetype n) {
    using namespace huestrand;
    const Rgb stops[3] = {{1, 0, 0}, {1, 1, 1}, {0, 0, 1}};
    std::vector<Oklab> targets(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const double t = n > 1 ? 2.0 * double(i) / double(n - 1) : 0;
        const int seg = t >= 1 ? 1 : 0;
        const double u = t - seg;
        const Rgb a = stops[seg], b = stops[seg + 1];
        targets[std::size_t(i)] =
            LinearRgbToOklab({a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u});
    }
    return targets;
}

// The worst case for merging: every cluster a random colour, so every run is one.
std::vector<huestrand::Oklab> randomTargets(qsizetype n) {
    std::vector<huestrand::Oklab> targets(static_cast<std::size_t>(n));
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    for (auto& t : targets)
        t = huestrand::SrgbToOklab({next(), next(), next()});
    return targets;
}

constexpr qsizetype kClusters = 1'000'000;

void BM_MergeRuns(benchmark::State& state) {
    const auto targets = threeStopTargets(kClusters);
    const double limit = double(state.range(0)) / 1000;
    std::size_t runs = 0;
    double largest = 0;
    for (auto _ : state) {
        const auto result = huestrand::MergeRuns(targets, limit);
        runs = result.size();
        largest = huestrand::LargestError(result);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["runs"] = double(runs);
    state.counters["max_dE"] = largest;
}

void BM_MergeRunsRandom(benchmark::State& state) {
    const auto targets = randomTargets(kClusters);
    std::size_t runs = 0;
    for (auto _ : state) {
        const auto result = huestrand::MergeRuns(targets, 0.02);
        runs = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["runs"] = double(runs);
}

void BM_FitRuns(benchmark::State& state) {
    const auto targets = threeStopTargets(kClusters);
    std::size_t runs = 0;
    double largest = 0;
    for (auto _ : state) {
        const auto result = huestrand::FitRuns(targets, state.range(0));
        runs = result.size();
        largest = huestrand::LargestError(result);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["runs"] = double(runs);
    state.counters["max_dE"] = largest;
}

} // namespace

// The threshold in thousandths: 0.02 is about a just-noticeable difference.
BENCHMARK(BM_MergeRuns)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeRunsRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitRuns)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
