// Cost of one per-block volume decision with learning on, against a plain walk
// of the balance search over every counter.
#include "core/volume/DecideVolume.h"

#include "../tests/core/volume/NaiveBalanceSearch.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace levora {
namespace {

constexpr int32_t BlockFrames = 5512; // 125 ms at 44100 Hz

// Sparse: a few hundred proposals around one level, as after a minute of
// steady sound. Dense: 20000 distinct values, as after hours without a clear.
void Seed(LearningHistogram& histogram, bool dense) {
    histogram.Reset(0, 65535);
    std::mt19937 random(1);
    if (dense) {
        std::uniform_int_distribution<int32_t> anyValue(0, 65535);
        for (int i = 0; i < 20000; ++i) {
            histogram.Count(anyValue(random));
        }
    } else {
        std::normal_distribution<double> nearLevel(30000.0, 1500.0);
        for (int i = 0; i < 480; ++i) {
            histogram.Count(static_cast<int32_t>(nearLevel(random)));
        }
    }
}

struct DecisionFixture {
    explicit DecisionFixture(bool dense, int32_t loudestBand) {
        thread.SetReady(true);
        VolumeKalman.Reset(30000);
        Seed(state.AiHistogram, dense);
        left.resize(BlockFrames);
        right.resize(BlockFrames);
        std::mt19937 random(2);
        std::uniform_int_distribution<int32_t> sample(-8000, 8000);
        for (int32_t i = 0; i < BlockFrames; ++i) {
            left[static_cast<std::size_t>(i)] = sample(random);
            right[static_cast<std::size_t>(i)] = sample(random);
        }
        for (auto& channel : bands) {
            for (auto& band : channel) {
                band = 60;
            }
        }
        bands[0][6] = loudestBand;
        pair[0] = left.data();
        pair[1] = right.data();
        in.Count = BlockFrames;
        in.Channels = pair;
        in.Delivered.Channels = pair;
        in.BandLevel = &bands;
        in.CurrentVolume = 30000;
        in.Settings.AiOn = true;
    }

    VolumeGlideThread thread{{}};
    KalmanFilter VolumeKalman;
    DecisionState state;
    DecisionInput in;
    BandLevelTable bands{};
    std::vector<int32_t> left;
    std::vector<int32_t> right;
    const int32_t* pair[2] = {nullptr, nullptr};
};

// A typical block: a little too quiet (g = −3), no decay.
void BM_DecideVolume(benchmark::State& s) {
    DecisionFixture f(s.range(0) != 0, 35);
    for (auto _ : s) {
        benchmark::DoNotOptimize(DecideVolume(f.in, f.state, f.thread, f.VolumeKalman));
    }
}
BENCHMARK(BM_DecideVolume)->ArgName("dense")->Arg(0)->Arg(1);

// A block 12 dB too loud: every non-zero counter decays. The histogram is
// seeded again every 32 blocks so it does not run empty.
void BM_DecideVolumeWithDecay(benchmark::State& s) {
    DecisionFixture f(s.range(0) != 0, 20);
    int blocks = 0;
    for (auto _ : s) {
        if (++blocks % 32 == 0) {
            s.PauseTiming();
            Seed(f.state.AiHistogram, s.range(0) != 0);
            s.ResumeTiming();
        }
        benchmark::DoNotOptimize(DecideVolume(f.in, f.state, f.thread, f.VolumeKalman));
    }
}
BENCHMARK(BM_DecideVolumeWithDecay)->ArgName("dense")->Arg(0)->Arg(1);

// The balance search as a walk over all 65536 counters per bisection step.
void BM_NaiveBalanceSearch(benchmark::State& s) {
    LearningHistogram histogram;
    Seed(histogram, s.range(0) != 0);
    std::vector<int32_t> counters(65536);
    for (int32_t v = 0; v <= 65535; ++v) {
        counters[static_cast<std::size_t>(v)] = histogram.Counter(v);
    }
    for (auto _ : s) {
        benchmark::DoNotOptimize(testing::NaiveBalanceSearch(counters, 0, 65535));
    }
}
BENCHMARK(BM_NaiveBalanceSearch)->ArgName("dense")->Arg(0)->Arg(1);

void BM_BalancePoint(benchmark::State& s) {
    LearningHistogram histogram;
    Seed(histogram, s.range(0) != 0);
    for (auto _ : s) {
        benchmark::DoNotOptimize(histogram.BalancePoint());
    }
}
BENCHMARK(BM_BalancePoint)->ArgName("dense")->Arg(0)->Arg(1);

} // namespace
} // namespace levora
