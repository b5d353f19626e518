/*
 * Tests BandAnalyzer::AnalyzeSpectrum against ReferenceLevels, a slow restatement of the whole
 * analysis, and against signals whose levels are known. Block keeps both channel vectors alive and
 * exposes the two-pointer pair that the analyzer reads. Constant, Sine and seeded Noise fill those
 * vectors. The tests cover agreement across block sizes and window types, full-scale sines,
 * removal of a constant offset, empty blocks, the 4096-frame limit, caching of the window, and
 * mixer-volume scaling.
 */
#include "core/analysis/BandAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace levora;

namespace {

using ChannelLevels = BandLevelTable::value_type;

// Both channels of a block, kept alive for the channel pair.
struct Block {
    std::vector<int32_t> Left, Right;
    // Pair is aimed at Left and Right in the constructor. A copied Block would still point into
    // the original's vectors, so each Block is used only where it is built.
    const int32_t* Pair[2] = {nullptr, nullptr};

    Block(std::vector<int32_t> left, std::vector<int32_t> right)
        : Left(std::move(left)), Right(std::move(right)) {
        Pair[0] = Left.data();
        Pair[1] = Right.data();
    }
    // The same samples go to both channels, so both rows of BandLevel must agree.
    explicit Block(const std::vector<int32_t>& both) : Block(both, both) {}
    int32_t Count() const { return static_cast<int32_t>(Left.size()); }
};

std::vector<int32_t> Constant(std::size_t count, int32_t value) {
    return std::vector<int32_t>(count, value);
}

// A full-scale sine completing `cycles` periods in 4096 samples: centred on bin `cycles`.
std::vector<int32_t> Sine(std::size_t count, double cycles, double amplitude = 32767.0) {
    std::vector<int32_t> samples(count);
    for (std::size_t j = 0; j < count; ++j) {
        // Rounding to nearest keeps an amplitude of 32767 within the 16-bit range.
        samples[j] = static_cast<int32_t>(
            std::lround(amplitude * std::sin(2.0 * std::numbers::pi * cycles *
                                             static_cast<double>(j) / 4096.0)));
    }
    return samples;
}

// The seeded generator makes every block the same on every run. The offset moves the mean: +300
// lies inside the ±768 that is removed, while -900 goes beyond it.
std::vector<int32_t> Noise(std::size_t count, unsigned seed, int32_t offset = 0) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> sample(-20000, 20000);
    std::vector<int32_t> samples(count);
    for (int32_t& s : samples) {
        s = sample(random) + offset;
    }
    return samples;
}

ChannelLevels AllBands(int32_t level) {
    ChannelLevels levels;
    levels.fill(level);
    return levels;
}

// The analysis of one channel done step by step the long way: every bin's level,
// every band the smallest of its bins' levels.
ChannelLevels ReferenceLevels(const std::vector<int32_t>& samples, int32_t windowType) {
    const auto count = static_cast<int32_t>(samples.size());
    // n is the half-length of the window: half the count for blocks of up to 4095 frames,
    // otherwise 2048. For example, 1001 gives 500 and 5512 gives 2048.
    const int32_t n = count <= 4095 ? count / 2 : 2048;
    // At most 4096 samples are used; the rest of the transform buffer stays zero.
    const auto m = static_cast<std::size_t>(std::min(count, 4096));
    std::vector<double> re(4096, 0.0), im(4096, 0.0);
    double sum = 0.0;
    for (std::size_t j = 0; j < m; ++j) {
        re[j] = samples[j];
        sum += re[j];
    }
    // The mean is clamped before it is subtracted, so offsets within ±768 vanish entirely and
    // larger ones shrink by 768. For example, 1000 leaves 232.
    const double mean = std::clamp(sum / static_cast<double>(m), -768.0, 768.0);
    for (std::size_t j = 0; j < m; ++j) {
        re[j] -= mean;
    }
    std::vector<double> w(2048);
    ComputeWindow(windowType, n, w);
    // Each coefficient scales sample j and its mirror 2n-1-j. With an odd count such as 1001,
    // index 1000 lies outside the 2n windowed samples and keeps its value. With one sample, n is 0
    // and nothing is windowed.
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
        re[j] *= w[j];
        re[2 * static_cast<std::size_t>(n) - 1 - j] *= w[j];
    }
    FFT fft;
    fft.Transform(re, im);
    std::vector<int32_t> v(2048);
    for (std::size_t k = 0; k < 2048; ++k) {
        const double p = re[k] * re[k] + im[k] * im[k];
        // A level is decibels below a power of 7e7, truncated toward zero and then negated, so a
        // larger number means quieter. Powers at or below 1e-7 read 128.
        const int32_t d =
            p > 1e-7 ? static_cast<int32_t>(10.0 * std::log(p / 7e7) / std::log(10.0) - 0.5) : -128;
        v[k] = -d;
    }
    ChannelLevels levels{};
    std::size_t top = 2048;
    // Each pass splits the octave [top/2, top) at round(top·0.707107): the upper part becomes band
    // 19-2p and the lower part band 18-2p. Starting at 2048, band 19 is bins 1448 to 2047 and band
    // 18 is 1024 to 1447; the last pass gives band 1 = [3,4) and band 0 = [2,3). The smallest
    // level in a band is its loudest bin.
    for (std::size_t pair = 0; pair < 10; ++pair) {
        const auto mid = static_cast<std::size_t>(static_cast<double>(top) * 0.707107 + 0.5);
        levels[19 - 2 * pair] = *std::min_element(v.begin() + static_cast<long>(mid),
                                                  v.begin() + static_cast<long>(top));
        top /= 2;
        levels[18 - 2 * pair] = *std::min_element(v.begin() + static_cast<long>(top),
                                                  v.begin() + static_cast<long>(mid));
    }
    return levels;
}

} // namespace

// Both channels get noise from different seeds and offsets, and the seed moves on by two so no two
// blocks repeat. Equality must be exact, band for band.
TEST(AnalyzeSpectrum, AgreesWithTheStepByStepAnalysis) {
    // Block sizes the capture produces (5512 frames at 44100 Hz, 6000 at 48000 Hz), the
    // transform size and its neighbours, short and odd blocks, each window type.
    struct Case {
        std::size_t count;
        int32_t windowType;
    };
    const Case cases[] = {{5512, 2}, {6000, 2}, {4096, 2}, {4095, 2}, {4097, 2},
                          {1000, 2}, {1001, 2}, {3, 2},    {2, 2},    {5512, 0},
                          {5512, 1}, {5512, 3}, {1001, 5}, {5512, 6}, {5512, 7}};
    BandAnalyzer analyzer;
    unsigned seed = 1;
    for (const Case& c : cases) {
        const Block block(Noise(c.count, seed, 300), Noise(c.count, seed + 1, -900));
        seed += 2;
        analyzer.WindowType = c.windowType;
        ASSERT_TRUE(analyzer.AnalyzeSpectrum(block.Count(), block.Pair));
        EXPECT_EQ(analyzer.BandLevel[0], ReferenceLevels(block.Left, c.windowType))
            << "count " << c.count << " window " << c.windowType;
        EXPECT_EQ(analyzer.BandLevel[1], ReferenceLevels(block.Right, c.windowType))
            << "count " << c.count << " window " << c.windowType;
    }
}

// Each bin is placed in a known band: 20 in band 6, 100 in 11, 1000 in 17, 1800 in 19. That band
// must read 2, and no band may read louder.
TEST(AnalyzeSpectrum, FullScaleSineInTheMiddleOfABinReadsTwoWithTheDefaultWindow) {
    struct Case {
        double bin;
        int band;
    };
    const Case cases[] = {{20, 6}, {100, 11}, {1000, 17}, {1800, 19}};
    BandAnalyzer analyzer;
    for (const Case& c : cases) {
        const Block block(Sine(5512, c.bin));
        ASSERT_TRUE(analyzer.AnalyzeSpectrum(block.Count(), block.Pair));
        for (const auto& channel : analyzer.BandLevel) {
            EXPECT_EQ(channel[static_cast<std::size_t>(c.band)], 2) << "bin " << c.bin;
            EXPECT_EQ(*std::min_element(channel.begin(), channel.end()), 2) << "bin " << c.bin;
        }
    }
}

TEST(AnalyzeSpectrum, SilenceAndConstantOffsets) {
    struct Case {
        const char* what;
        std::vector<int32_t> samples;
        ChannelLevels expected;
    };
    // What is left of an offset of 1000: a constant 232 under the default window.
    std::vector<double> re(4096), im(4096);
    std::array<double, 2048> w{};
    ComputeWindow(kDefaultWindowType, 2048, w);
    for (std::size_t j = 0; j < 2048; ++j) {
        re[j] = re[4095 - j] = 232.0 * w[j];
    }
    FFT fft;
    fft.Transform(re, im);
    ChannelLevels left232{};
    MeasureBands(re, im, left232);
    ASSERT_NE(left232, AllBands(kSilentBandLevel));

    // Offsets of 500 and -768 lie within the clamp and give silence. A single sample is removed
    // entirely when it is 500, but 10000 leaves 9232 that the window does not touch.
    const Case cases[] = {
        {"zeros", Constant(5512, 0), AllBands(kSilentBandLevel)},
        {"offset 500 is removed", Constant(5512, 500), AllBands(kSilentBandLevel)},
        {"offset -768 is removed", Constant(6000, -768), AllBands(kSilentBandLevel)},
        {"offset 1000 is reduced by 768", Constant(5512, 1000), left232},
        {"offset -1000 likewise", Constant(5512, -1000), left232},
        {"one sample of 500", Constant(1, 500), AllBands(kSilentBandLevel)},
        // 10000 - 768 unwindowed: every bin 9232/4096, 10*log10(2.254^2/7e7) - 0.5 = -71.9
        {"one sample of 10000", Constant(1, 10000), AllBands(71)},
    };
    for (const Case& c : cases) {
        BandAnalyzer analyzer;
        const Block block(c.samples);
        ASSERT_TRUE(analyzer.AnalyzeSpectrum(block.Count(), block.Pair)) << c.what;
        EXPECT_EQ(analyzer.BandLevel[0], c.expected) << c.what;
        EXPECT_EQ(analyzer.BandLevel[1], c.expected) << c.what;
    }
}

// Before any block, every band is silent. Counts of 0 and -1 must return false and leave the
// previous levels as they were.
TEST(AnalyzeSpectrum, EmptyBlockKeepsThePreviousLevels) {
    BandAnalyzer analyzer;
    EXPECT_EQ(analyzer.BandLevel[0], AllBands(kSilentBandLevel)); // before any block
    const Block block(Sine(5512, 100));
    analyzer.AnalyzeSpectrum(block.Count(), block.Pair);
    const BandLevelTable before = analyzer.BandLevel;
    for (int32_t count : {0, -1}) {
        EXPECT_FALSE(analyzer.AnalyzeSpectrum(count, block.Pair));
        EXPECT_EQ(analyzer.BandLevel, before);
    }
}

// Padding past 4096 frames with full-scale values changes nothing, so neither the mean nor the
// transform reads those frames.
TEST(AnalyzeSpectrum, OnlyTheFirst4096FramesOfALongBlockCount) {
    std::vector<int32_t> samples = Noise(4096, 5);
    BandAnalyzer analyzer;
    const Block exact(samples);
    analyzer.AnalyzeSpectrum(exact.Count(), exact.Pair);
    const BandLevelTable expected = analyzer.BandLevel;
    for (std::size_t count : {5512u, 6000u}) {
        std::vector<int32_t> longer = samples;
        longer.resize(count, 32767);
        const Block block(longer);
        analyzer.AnalyzeSpectrum(block.Count(), block.Pair);
        EXPECT_EQ(analyzer.BandLevel, expected) << "count " << count;
    }
}

// The cached length follows n: 5512 gives 2048, 1000 and 1001 give 500, and one frame gives 0. The
// cached type is the requested one, even for type 4, whose coefficients are the default ones.
TEST(AnalyzeSpectrum, WindowIsRecomputedOnlyWhenLengthOrTypeChanges) {
    BandAnalyzer analyzer;
    struct Step {
        std::size_t count;
        int32_t windowType;
        int32_t length;
    };
    const Step steps[] = {{5512, 2, 2048}, {1000, 2, 500}, {1001, 2, 500},
                          {1001, 0, 500},  {1, 0, 0},      {6000, 4, 2048}};
    for (const Step& s : steps) {
        analyzer.WindowType = s.windowType;
        const Block block(Noise(s.count, 9));
        analyzer.AnalyzeSpectrum(block.Count(), block.Pair);
        EXPECT_EQ(analyzer.CachedWindowLength, s.length) << "count " << s.count;
        EXPECT_EQ(analyzer.CachedWindowType, s.windowType) << "count " << s.count;
    }
    // Type 4 has no window of its own and got the default one.
    std::array<double, 2048> blackman{};
    ComputeWindow(kBlackmanWindow, 2048, blackman);
    EXPECT_EQ(analyzer.WindowCoefficients, blackman);
}

// The expected levels come from samples prescaled by the same integer formula, volume times sample
// divided by the maximum. A volume of 0 must leave every band silent.
TEST(AnalyzeSpectrum, MixerVolumeScalesTheSamplesBeforeTheAnalysis) {
    const std::vector<int32_t> samples = Sine(5512, 100);
    std::vector<int32_t> halved(samples.size());
    std::transform(samples.begin(), samples.end(), halved.begin(),
                   [](int32_t s) { return s * 32767 / 65535; });
    BandAnalyzer expected;
    const Block half(halved);
    expected.AnalyzeSpectrum(half.Count(), half.Pair);

    BandAnalyzer analyzer;
    const Block block(samples);
    analyzer.AnalyzeSpectrum(block.Count(), block.Pair, MixerVolume{32767, 65535});
    EXPECT_EQ(analyzer.BandLevel, expected.BandLevel);
    EXPECT_EQ(analyzer.BandLevel[0][11], 8); // 6 dB below the full-scale reading of 2

    analyzer.AnalyzeSpectrum(block.Count(), block.Pair, MixerVolume{0, 65535});
    EXPECT_EQ(analyzer.BandLevel[0], AllBands(kSilentBandLevel));
}
