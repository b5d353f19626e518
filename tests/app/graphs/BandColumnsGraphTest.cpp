/*
 * Draws one spectrum band column, or all twenty, onto a black 180×39 bitmap and probes pixel
 * colours by name. Fixture holds per-channel band levels in dB down (silent by default), per-band
 * loudness weights, the peak-hold table and a target of -32 dB. Draw passes them to
 * DrawSpectrumBand, which also updates peakHold, so repeated Draw calls on one fixture move the
 * peak marks on one block at a time.
 */
#include "app/graphs/BandColumnsGraph.h"
#include "GraphProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace levora::testing {
namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 39;
// Band 11 (about 1 kHz) starts at x = 99: left bar 102..104, right bar
// 105..107, target line 100..108. Rows of percent q: 38 - q * 38 / 100.
constexpr int kBand = 11;

struct Fixture {
    BandLevelTable levels{};
    std::array<int32_t, kBandCount> loudness{};
    // Starts at zero for both channels, so the first Draw sets each peak from its bar.
    PeakHoldTable peakHold{};
    int32_t targetDb = -32;

    Fixture() {
        for (auto& channel : levels) {
            channel.fill(kSilentBandLevel);
        }
    }
    QImage Draw() {
        QImage bitmap = BlankBitmap(kWidth, kHeight);
        DrawSpectrumBand(bitmap, kBand,
                         {.BandLevel = &levels, .TargetDb = targetDb, .Loudness = &loudness},
                         peakHold);
        return bitmap;
    }
};

TEST(BandColumnsGraph, ABandColumnShowsItsLevelAgainstItsTarget) {
    const struct {
        const char* Name;
        int32_t Left;
        int32_t Right;
        int32_t Loudness;
        std::vector<Probe> Probes;
    } cases[] = {
        // clang-format off
        {"full scale: red above 70 %, yellow above 50 % (target 56 %), cut into segments",
         0, 0, 0,
         {{102, 0, "red"}, {102, 5, "red"}, {102, 13, "band yellow"}, {102, 20, "dark cyan"},
          {105, 20, "aqua"}, {107, 20, "aqua"}, {108, 20, "background"}, {101, 20, "background"},
          {102, 3, "dark grey"}, {102, 23, "dark grey"}, {102, 35, "dark grey"}, {102, 37, "dark cyan"},
          {102, 38, "background"}, {101, 17, "light cyan"}, {108, 17, "light cyan"}, {109, 17, "background"}}},
        {"2 dB down counts as full height", 2, 2, 0, {{102, 0, "red"}, {105, 0, "red"}}},
        {"72 dB down draws no bar, only the target line", 72, kSilentBandLevel, 0,
         {{102, 37, "background"}, {105, 37, "background"}, {104, 17, "light cyan"}, {105, 17, "light cyan"}}},
        {"below its target a bar keeps its colour", 40, 40, 0,
         {{102, 24, "dark cyan"}, {105, 24, "aqua"}, {102, 23, "dark grey"}, {102, 22, "background"},
          {102, 17, "light cyan"}}},
        {"80 % with the default target reaches into red", 10, 10, 0,
         {{102, 6, "background"}, {102, 7, "dark grey"}, {102, 9, "red"}, {102, 13, "band yellow"}, {102, 20, "dark cyan"}}},
        {"a loudness weight of +10 dB lifts the target to 70 %", 10, 10, 10,
         {{102, 9, "band yellow"}, {105, 9, "band yellow"}, {102, 13, "dark cyan"}}},
        {"each channel has its own bar", kSilentBandLevel, 0, 0,
         {{102, 20, "background"}, {105, 20, "aqua"}}},
        // clang-format on
    };
    for (const auto& band : cases) {
        SCOPED_TRACE(band.Name);
        Fixture f;
        f.levels[0][kBand] = band.Left;
        f.levels[1][kBand] = band.Right;
        f.loudness[kBand] = band.Loudness;
        const QImage bitmap = f.Draw();
        for (const Probe& probe : band.Probes) {
            EXPECT_EQ(ColorAt(bitmap, probe.X, probe.Y), probe.Color) << probe.X << "," << probe.Y;
        }
    }
}

TEST(BandColumnsGraph, APeakMarkFallsFourPercentPerBlockUntilItMeetsItsBar) {
    Fixture f;
    // After one Draw the left peak holds the bar's 80 %.
    f.levels[0][kBand] = 10; // 80 %
    f.Draw();
    EXPECT_EQ(f.peakHold[0][kBand], 80);
    f.levels[0][kBand] = 55; // 20 %: rows 31..37
    // Each Draw after the drop lowers the peak by 4: 76, 72, 68, then 48 after 8 blocks, giving
    // rows 38 - 28 = 10, 38 - 27 = 11, 13 and 20. After 15 blocks it reaches the bar's 20 % and
    // stays there.
    const struct {
        int Block;
        int32_t Peak;
        // A peak of 20 % lies on row 31, inside the bar, which the row loop does not check, so no
        // mark is expected.
        int Row; // -1: no mark
        const char* Color;
    } steps[] = {
        {1, 76, 10, "red"},       {2, 72, 11, "red"}, {3, 68, 13, "band yellow"},
        {8, 48, 20, "dark cyan"}, {15, 20, -1, ""},   {16, 20, -1, ""},
    };
    // The block count carries across steps, so each step only adds Draw calls up to its own block
    // number; steps must be in rising order.
    int block = 0;
    for (const auto& step : steps) {
        QImage bitmap;
        while (block < step.Block) {
            bitmap = f.Draw();
            ++block;
        }
        SCOPED_TRACE(step.Block);
        EXPECT_EQ(f.peakHold[0][kBand], step.Peak);
        // Column 103 lies in the left bar; rows 0 to 30 are above its 20 % top, so only the peak
        // mark and the target line may show there.
        for (int y = 0; y < 31; ++y) {
            const std::string expected = y == step.Row ? step.Color
                                         : y == 17     ? "light cyan"
                                                       : "background";
            EXPECT_EQ(ColorAt(bitmap, 103, y), expected) << "row " << y;
        }
    }
    // The right channel stays silent, so its peak never rises from 0.
    EXPECT_EQ(f.peakHold[1][kBand], 0);
}

TEST(BandColumnsGraph, AllTwentyColumnsSitSideBySide) {
    Fixture f;
    // Band 0's left bar and band 19's right bar are at full scale; every other band is silent.
    f.levels[0][0] = 0;
    f.levels[1][19] = 0;
    QImage bitmap = BlankBitmap(kWidth, kHeight);
    DrawSpectrumBands(bitmap,
                      {.BandLevel = &f.levels, .TargetDb = f.targetDb, .Loudness = &f.loudness},
                      f.peakHold);
    // Columns are 9 pixels wide (band 11 starts at 99), with the left bar at +3 and the right bar
    // at +6, so band 19's right bar is at 171 + 6.
    EXPECT_EQ(ColorAt(bitmap, 3, 0), "red");
    EXPECT_EQ(ColorAt(bitmap, 6, 0), "background");
    EXPECT_EQ(ColorAt(bitmap, 171 + 6, 0), "red");
    EXPECT_EQ(ColorAt(bitmap, 171 + 3, 0), "background");
    EXPECT_EQ(f.peakHold[0][0], 100);
    EXPECT_EQ(f.peakHold[1][19], 100);
}

} // namespace
} // namespace levora::testing
