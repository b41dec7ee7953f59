// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's presets in the store: loading all of them, and saving one, with
// 10 000 and 100 000 presets stored. Linear in the file's size, a tenfold
// store costs about ten times as long, never a hundred.
#include "settings/PanelSettings.h"
#include "store/RegistryStore.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace huestrand;

namespace {

// A store of `count` presets, Preset1 to PresetN, in a folder of its own.
struct PresetStore {
    QTemporaryDir dir;
    QString file;

    explicit PresetStore(qsizetype count) : file(dir.filePath(QStringLiteral("Huestrand.reg"))) {
        QByteArray bytes = "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand\\Presets]\r\n";
        for (qsizetype i = 1; i <= count; ++i)
            bytes += "\"Preset" + QByteArray::number(i) + "\"=\"Набор " + QByteArray::number(i) +
                     " = #ff0000, #00ff00 30%, #0000ff; oklch shorter\"\r\n";
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark's store");
    }
};

void BM_LoadPresets(benchmark::State& state) {
    const PresetStore store(state.range(0));
    for (auto _ : state) {
        RegistryStore registry(store.file);
        PendingPanelSettings panel;
        QList<GradientPreset> presets;
        if (LoadPanelSettings(registry, panel, presets) != LoadResult::Loaded ||
            presets.size() != state.range(0))
            state.SkipWithError("the presets did not load");
        benchmark::DoNotOptimize(presets.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One preset changed and saved: the file is read, merged and written whole.
void BM_SavePreset(benchmark::State& state) {
    const PresetStore store(state.range(0));
    GradientPreset preset{QStringLiteral("Набор 1"), {}, 1};
    bool dark = false;
    for (auto _ : state) {
        dark = !dark;
        preset.gradient = dark ? QStringLiteral("#000000, #ffffff; srgb")
                               : QStringLiteral("#ffffff, #000000; srgb");
        RegistryStore registry(store.file);
        if (!SavePreset(registry, preset))
            state.SkipWithError("the preset was not saved");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_LoadPresets)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePreset)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
