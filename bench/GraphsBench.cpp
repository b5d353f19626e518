// Cost of drawing the four graphs of the main window for one block, as the
// pipeline does eight times a second: wave, volume history with its logarithmic
// line, twenty spectrum bands and the level bar, each over its box's background.
#include "AllocationCount.h"
#include "core/analysis/BandAnalyzer.h"
#include "app/graphs/GraphBackground.h"
#include "app/graphs/LevelMeterGraph.h"
#include "app/graphs/BandColumnsGraph.h"
#include "app/graphs/VolumeGraph.h"
#include "app/graphs/WaveGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace levora {
namespace {

constexpr int32_t BlockFrames = 5512; // 125 ms at 44100 Hz

struct GraphsFixture {
    GraphsFixture() {
        for (int32_t i = 0; i < BlockFrames; ++i) {
            const double phase = 2 * std::numbers::pi * 1000 * i / 44100.0;
            left[static_cast<size_t>(i)] = static_cast<int32_t>(12000 * std::sin(phase));
            right[static_cast<size_t>(i)] = static_cast<int32_t>(9000 * std::sin(3 * phase));
        }
        analyzer.AnalyzeSpectrum(BlockFrames, pair);
        history.Reset(volume.width());
        for (int32_t i = 0; i < volume.width(); ++i) {
            history.Push(20000 + 300 * (i % 40));
        }
        spectrumBackground.fill(qRgb(0, 0, 30));
        levelsBackground.fill(qRgb(0, 0, 30));
    }

    void DrawBlock() {
        DrawWave(wave, {.Count = BlockFrames,
                        .Channels = pair,
                        .WaveViewType = 1,
                        .CurrentVolume = 40000,
                        .VolumeMax = 65535});
        ++history.Pushes;
        DrawVolumeGraph(
            volume,
            {.History = &history, .VolumeMax = 65535, .BlockPeriodMs = 125, .Logarithmic = true});
        PaintBackground(spectrum, spectrumBackground);
        DrawSpectrumBands(
            spectrum, {.BandLevel = &analyzer.BandLevel, .TargetDb = -32, .Loudness = &loudness},
            peakHold);
        PaintBackground(levels, levelsBackground);
        DrawLevelMeter(levels,
                       {MeterLevel(analyzer.BandLevel, 0), MeterLevel(analyzer.BandLevel, 1)}, -32);
    }

    std::vector<int32_t> left = std::vector<int32_t>(BlockFrames);
    std::vector<int32_t> right = std::vector<int32_t>(BlockFrames);
    const int32_t* pair[2] = {left.data(), right.data()};
    BandAnalyzer analyzer;
    VolumeHistoryState history;
    std::array<int32_t, kBandCount> loudness{};
    PeakHoldTable peakHold{};
    QImage wave = QImage(72, 18, QImage::Format_RGB32);
    QImage volume = QImage(72, 18, QImage::Format_RGB32);
    QImage spectrum = QImage(180, 39, QImage::Format_RGB32);
    QImage levels = QImage(180, 11, QImage::Format_RGB32);
    QImage spectrumBackground = QImage(180, 39, QImage::Format_RGB32);
    QImage levelsBackground = QImage(180, 11, QImage::Format_RGB32);
};

void BM_DrawAllGraphsOneBlock(benchmark::State& state) {
    GraphsFixture fixture;
    fixture.DrawBlock();
    const std::size_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        fixture.DrawBlock();
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_block"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawAllGraphsOneBlock)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace levora
