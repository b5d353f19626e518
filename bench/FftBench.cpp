// Levora's own FFT against FFTW's real-to-complex plan of the same size, and the
// whole per-block spectrum analysis. FFTW is the yardstick only; the program never links it.
#include "core/analysis/FFT.h"
#include "core/analysis/BandAnalyzer.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 4096;

std::vector<double> NoiseBlock(std::size_t size) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> sample(-32768.0, 32767.0);
    std::vector<double> x(size);
    for (double& v : x) {
        v = sample(random);
    }
    return x;
}

void BM_LevoraFFT(benchmark::State& state) {
    const auto input = NoiseBlock(kSize);
    std::vector<double> re(kSize), im(kSize);
    levora::FFT fft;
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), re.begin()); // the transform works in place
        fft.Transform(re, im);
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
    }
}

struct FftwPlan {
    double* in = fftw_alloc_real(kSize);
    fftw_complex* out = fftw_alloc_complex(kSize / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(kSize, in, out, FFTW_MEASURE);
    FftwPlan() = default;
    FftwPlan(const FftwPlan&) = delete;
    FftwPlan& operator=(const FftwPlan&) = delete;
    ~FftwPlan() {
        fftw_destroy_plan(plan);
        fftw_free(out);
        fftw_free(in);
    }
};

void BM_FftwMeasureR2C(benchmark::State& state) {
    const auto input = NoiseBlock(kSize);
    FftwPlan fftw; // planning overwrites the arrays, so the input is copied in afterwards
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), fftw.in); // the same copy as above, for fairness
        fftw_execute(fftw.plan);
        benchmark::DoNotOptimize(fftw.out);
    }
}

// One 125 ms stereo block of the stereo-mixer capture at 44100 Hz.
void BM_AnalyzeSpectrum(benchmark::State& state) {
    constexpr int32_t kFrames = 5512;
    std::mt19937 random(2);
    std::uniform_int_distribution<int32_t> sample(-32768, 32767);
    std::vector<int32_t> left(kFrames), right(kFrames);
    for (std::size_t j = 0; j < left.size(); ++j) {
        left[j] = sample(random);
        right[j] = sample(random);
    }
    const int32_t* pair[2] = {left.data(), right.data()};
    levora::BandAnalyzer analyzer;
    for (auto _ : state) {
        analyzer.AnalyzeSpectrum(kFrames, pair);
        benchmark::DoNotOptimize(analyzer.BandLevel);
    }
}

} // namespace

BENCHMARK(BM_LevoraFFT);
BENCHMARK(BM_FftwMeasureR2C);
BENCHMARK(BM_AnalyzeSpectrum);
