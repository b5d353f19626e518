/*
 * Tests DrawWave by drawing a block of samples into a blank 72 by 18 bitmap and reading single
 * pixels back as colour names. DrawBlock passes the frame count, channel pair, view type and
 * volume straight to DrawWave. DrawConstantBlock builds 1000-frame blocks that hold one value per
 * channel, so every interior column shows the same rows. The tests check which row each channel
 * lands on, that the right channel covers the left, that the frame rows stay teal, which columns
 * carry the line, how columns map to frames, and that an empty block reads nothing.
 */
#include "app/graphs/WaveGraph.h"
#include "GraphProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace levora::testing {
namespace {

constexpr int kWidth = 72;
constexpr int kHeight = 18; // 1820 sample units per pixel; the middle is row 9
// Any interior column would do for constant blocks; 35 is well inside the box, away from both edge
// columns.
constexpr int kColumn = 35;

// One constant block and the rows where its channels should appear; a row of -1 matches no row, so
// every interior row of that column is then expected to be navy.
struct WaveCase {
    const char* Name;
    int32_t Left;
    int32_t Right;
    int32_t WaveViewType;
    int32_t CurrentVolume;
    int LeftRow; // -1: off the box
    int RightRow;
};

// The defaults are view type 0 and full volume, so tests that leave them out see the samples
// unscaled.
QImage DrawBlock(int32_t count, ChannelPair channels, int32_t waveViewType = 0,
                 int32_t currentVolume = 65535) {
    QImage bitmap = BlankBitmap(kWidth, kHeight);
    DrawWave(bitmap, {.Count = count,
                      .Channels = channels,
                      .WaveViewType = waveViewType,
                      .CurrentVolume = currentVolume,
                      .VolumeMax = 65535});
    return bitmap;
}

QImage DrawConstantBlock(const WaveCase& wave) {
    const std::vector<int32_t> left(1000, wave.Left);
    const std::vector<int32_t> right(1000, wave.Right);
    // The pair points into the two local vectors, which outlive the DrawBlock call that reads
    // them.
    const int32_t* pair[2] = {left.data(), right.data()};
    return DrawBlock(1000, pair, wave.WaveViewType, wave.CurrentVolume);
}

TEST(WaveGraph, EachChannelIsDrawnAtItsSampleOverTheNavyBox) {
    // Worked rows, with middle row 9 and 1820 units per row: +5 rows gives 14 and -5 gives 4. Half
    // volume turns 6 rows into 3, giving row 12. Full scale is about 18 rows away, past the box on
    // both sides.
    const WaveCase cases[] = {
        {"silence lies on the middle line, right over left", 0, 0, 0, 65535, 9, 9},
        {"positive samples below the middle", 5 * 1820, -5 * 1820, 0, 65535, 14, 4},
        {"as captured ignores the volume", 6 * 1820, 0, 0, 32768, 15, 9},
        {"volume-corrected at full volume equals the input", 6 * 1820, 0, 1, 65535, 15, 9},
        {"volume-corrected at half volume is half as high", 6 * 1820, 0, 1, 32768, 12, 9},
        {"full scale leaves the box", 32767, -32768, 0, 65535, -1, -1},
    };
    for (const WaveCase& wave : cases) {
        SCOPED_TRACE(wave.Name);
        const QImage bitmap = DrawConstantBlock(wave);
        for (int y = 1; y < kHeight - 1; ++y) {
            // The right channel is tested first, so when both channels share a row, as in silence,
            // that row must be aqua: the right line is drawn over the left.
            const std::string expected = y == wave.RightRow  ? "aqua"
                                         : y == wave.LeftRow ? "light cyan"
                                                             : "navy";
            EXPECT_EQ(ColorAt(bitmap, kColumn, y), expected) << "row " << y;
        }
        // Rows 0 and 17 belong to the frame and stay teal even when a sample falls on them.
        EXPECT_EQ(ColorAt(bitmap, kColumn, 0), "teal");
        EXPECT_EQ(ColorAt(bitmap, kColumn, kHeight - 1), "teal");
    }
}

TEST(WaveGraph, TheLineRunsFromTheSecondColumnAndLeavesOutTheLast) {
    // Silence puts both lines on row 9, so the ends of the line can be read from that single row.
    const QImage bitmap = DrawConstantBlock({"silence", 0, 0, 0, 65535, 9, 9});
    EXPECT_EQ(ColorAt(bitmap, 0, 9), "teal");
    EXPECT_EQ(ColorAt(bitmap, 1, 9), "aqua");
    EXPECT_EQ(ColorAt(bitmap, kWidth - 2, 9), "aqua");
    EXPECT_EQ(ColorAt(bitmap, kWidth - 1, 9), "teal");
}

// 720 frames over 72 columns gives 10 frames per column. Column 20 reads frame 200, before the
// step, so the left channel sits on row 9; column 50 reads frame 500, so it sits on row 12. The
// right channel stays on row 6.
TEST(WaveGraph, EachColumnShowsTheSampleAtItsShareOfTheBlock) {
    // A block of 720 frames: column x shows frame 10x. The left channel steps
    // up at frame 360, the middle of the box.
    std::vector<int32_t> left(720, 0);
    std::fill(left.begin() + 360, left.end(), 3 * 1820);
    const std::vector<int32_t> right(720, -3 * 1820);
    const int32_t* pair[2] = {left.data(), right.data()};
    const QImage bitmap = DrawBlock(720, pair);
    EXPECT_EQ(ColorAt(bitmap, 20, 9), "light cyan");
    EXPECT_EQ(ColorAt(bitmap, 50, 12), "light cyan");
    EXPECT_EQ(ColorAt(bitmap, 50, 9), "navy");
    EXPECT_EQ(ColorAt(bitmap, 20, 6), "aqua");
}

TEST(WaveGraph, AnEmptyBlockDrawsTheEmptyBoxWithoutReadingSamples) {
    // A count of 0 with a null pair must draw the bare box, so DrawWave may not touch the pointer.
    // Row 9 stays navy in every interior column.
    const QImage bitmap = DrawBlock(0, nullptr);
    for (int x = 1; x < kWidth - 1; ++x) {
        EXPECT_EQ(ColorAt(bitmap, x, 9), "navy") << "column " << x;
    }
}

} // namespace
} // namespace levora::testing
