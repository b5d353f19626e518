// Cost of reading and writing the complete settings store in memory: the
// parse and format of a full levora.reg, and a LoadSettings / SaveSettings pair.
#include "core/settings/SettingsModel.h"

#include <benchmark/benchmark.h>

using namespace levora;

namespace {

std::shared_ptr<MemoryRegistryBackend::Storage> FullStore() {
    auto storage = std::make_shared<MemoryRegistryBackend::Storage>();
    InstallRegistryBackend([storage] { return std::make_unique<MemoryRegistryBackend>(storage); });
    GlobalSettings = {};
    LoadSettings();
    SaveSettings();
    return storage;
}

void BM_FormatSettingsFile(benchmark::State& state) {
    const auto storage = FullStore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatRegFile(storage->document));
    }
    InstallRegistryBackend(nullptr);
}
BENCHMARK(BM_FormatSettingsFile);

void BM_ParseSettingsFile(benchmark::State& state) {
    const std::string bytes = FormatRegFile(FullStore()->document);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseRegFile(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    InstallRegistryBackend(nullptr);
}
BENCHMARK(BM_ParseSettingsFile);

void BM_LoadAndSaveSettings(benchmark::State& state) {
    const auto storage = FullStore();
    for (auto _ : state) {
        LoadSettings();
        GlobalSettings.WindowX ^= 1; // a changed value, so the store is written
        SaveSettings();
    }
    InstallRegistryBackend(nullptr);
}
BENCHMARK(BM_LoadAndSaveSettings);

} // namespace
