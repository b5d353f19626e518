/*
 * Tests the three level functions. BinLevel turns one bin's power into decibels below a reference
 * of 7e7. MeasureBands gathers the transform's bins into 20 half-octave bands, each reporting its
 * loudest bin. MeterLevel picks the loudest of bands 0 to 18 for one channel, capped at 72.
 * LevelsWithOneBin builds a spectrum with a single non-zero bin, so the band that owns a bin can
 * be read off directly.
 */
#include "core/analysis/BandLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace levora;

namespace {

constexpr std::size_t kSize = 4096;

// A spectrum that is silent except for bin `bin` with power `power`.
BandLevelTable::value_type LevelsWithOneBin(std::size_t bin, double power) {
    std::vector<double> re(kSize, 0.0), im(kSize, 0.0);
    // The square root makes re² equal the requested power, so a power of 7e7 reads exactly 0.
    re[bin] = std::sqrt(power);
    BandLevelTable::value_type levels{};
    MeasureBands(re, im, levels);
    return levels;
}

} // namespace

TEST(BinLevel, DecibelsBelowTheReferenceTruncatedTowardZero) {
    struct Case {
        double power;
        int32_t level;
    };
    // The level is the negated truncation of 10·log10(p/7e7) - 0.5, so louder than the reference
    // gives negative values.
    const Case cases[] = {
        {7e7, 0},                                // -0.5 truncates to 0
        {7e7 * 1.25, 0},                         // +0.97 - 0.5
        {7e7 * 1.5, -1},                         // +1.76 - 0.5
        {7e6, 10},                               // -10.5 -> -10
        {7e7 * 0.0009, 30},                      // -30.46 - 0.5 = -30.96 -> -30
        {1e-7, 128},                             // at the noise floor
        {0.0, 128},         {1.0000001e-7, 148}, // just above the floor: far quieter than "silence"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BinLevel(c.power), c.level) << "power " << c.power;
    }
}

TEST(MeasureBands, EachBinBelongsToItsHalfOctave) {
    struct Case {
        std::size_t bin;
        int band;
    };
    // The edges match the split at round(top·0.707107): for example, 1447 is the last bin of band
    // 18 and 1448 the first of band 19. Bins 2 and 3 form bands 0 and 1 alone.
    const Case cases[] = {
        {2, 0},    {3, 1},     {4, 2},     {5, 2},     {6, 3},     {7, 3},    {8, 4},    {10, 4},
        {11, 5},   {15, 5},    {16, 6},    {22, 6},    {23, 7},    {31, 7},   {32, 8},   {44, 8},
        {45, 9},   {63, 9},    {64, 10},   {90, 10},   {91, 11},   {127, 11}, {128, 12}, {180, 12},
        {181, 13}, {255, 13},  {256, 14},  {361, 14},  {362, 15},  {511, 15}, {512, 16}, {723, 16},
        {724, 17}, {1023, 17}, {1024, 18}, {1447, 18}, {1448, 19}, {2047, 19}};
    for (const Case& c : cases) {
        const auto levels = LevelsWithOneBin(c.bin, 7e7);
        for (int band = 0; band < kBandCount; ++band) {
            EXPECT_EQ(levels[static_cast<std::size_t>(band)], band == c.band ? 0 : kSilentBandLevel)
                << "bin " << c.bin << " band " << band;
        }
    }
}

TEST(MeasureBands, BinsOutsideTheBandsAreNotMeasured) {
    // Bins 0 and 1 and everything from 2048 up lie outside every band.
    for (std::size_t bin : {0u, 1u, 2048u, 3000u}) {
        const auto levels = LevelsWithOneBin(bin, 7e7);
        for (int32_t level : levels) {
            EXPECT_EQ(level, kSilentBandLevel) << "bin " << bin;
        }
    }
}

TEST(MeasureBands, ABandReportsItsLoudestBin) {
    std::vector<double> re(kSize, 0.0), im(kSize, 0.0);
    re[1500] = std::sqrt(7e5); // 20 dB down
    // Power from the imaginary part counts just as the real part does. Band 19 takes the smallest
    // of 20, 10 and 30.
    im[2000] = std::sqrt(7e6); // 10 dB down, the loudest of band 19
    re[1800] = std::sqrt(7e4);
    re[100] = std::sqrt(2e-7); // band 11: one bin just above the floor (148) ...
    BandLevelTable::value_type levels{};
    MeasureBands(re, im, levels);
    EXPECT_EQ(levels[19], 10);
    // Band 11 takes the smaller of 148 and the 128 of its silent bins.
    EXPECT_EQ(levels[11], kSilentBandLevel); // ... the silent bins beside it read lower
}

// kEmptyBandLevel marks a band that has no bins at all, which is not the same as kSilentBandLevel
// for a band whose bins are all silent. Band 19 reads 0 from bin 3 at 7e7.
TEST(MeasureBands, BandsWithoutBinsInASmallTransformReadEmpty) {
    // Size 8: bins 0..3; band 19 = [3,4), 18 = [2,3), 17 = [1,2), 16 = [1,1), 15 = [1,1),
    // 14 = [0,1), and the rest empty.
    std::vector<double> re(8, 0.0), im(8, 0.0);
    re[3] = std::sqrt(7e7);
    BandLevelTable::value_type levels{};
    MeasureBands(re, im, levels);
    EXPECT_EQ(levels[19], 0);
    EXPECT_EQ(levels[18], kSilentBandLevel);
    EXPECT_EQ(levels[17], kSilentBandLevel);
    EXPECT_EQ(levels[14], kSilentBandLevel);
    for (int band : {0, 5, 13, 15, 16}) {
        EXPECT_EQ(levels[static_cast<std::size_t>(band)], kEmptyBandLevel) << "band " << band;
    }
}

// All-silent levels of 128 are capped to 72. A band 19 level of 0 is ignored. With 40 and 12 the
// minimum, 12, wins, and a negative -3 is returned unchanged for channel 1.
TEST(MeterLevel, LoudestOfTheNineteenLowerBandsAtMost72) {
    BandLevelTable levels{};
    for (auto& channel : levels) {
        channel.fill(kSilentBandLevel);
    }
    EXPECT_EQ(MeterLevel(levels, 0), 72);
    levels[0][19] = 0; // the top band does not count
    EXPECT_EQ(MeterLevel(levels, 0), 72);
    levels[0][18] = 40;
    levels[0][3] = 12;
    levels[1][0] = -3; // louder than the reference
    EXPECT_EQ(MeterLevel(levels, 0), 12);
    EXPECT_EQ(MeterLevel(levels, 1), -3);
}
