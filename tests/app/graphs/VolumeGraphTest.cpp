#include "app/graphs/VolumeGraph.h"
#include "GraphProbe.h"

#include <gtest/gtest.h>

namespace levora::testing {
namespace {

constexpr int kWidth = 72;
constexpr int kHeight = 18;

VolumeHistoryState History(int32_t volume, int32_t count, int32_t pushes) {
    VolumeHistoryState history;
    history.Reset(kWidth);
    for (int32_t i = 0; i < count; ++i) {
        history.Push(volume);
    }
    history.Pushes = pushes;
    return history;
}

QImage Draw(const VolumeHistoryState& history, bool logarithmic = false, bool* shown = nullptr) {
    QImage bitmap = BlankBitmap(kWidth, kHeight);
    const bool drawn = DrawVolumeGraph(bitmap, {.History = &history,
                                                .VolumeMax = 65535,
                                                .BlockPeriodMs = 125,
                                                .Logarithmic = logarithmic});
    if (shown != nullptr) {
        *shown = drawn;
    }
    return bitmap;
}

// The grid columns of a bitmap whose history draws no line.
std::vector<int> GridColumns(const QImage& bitmap) {
    std::vector<int> columns;
    for (int x = 1; x < kWidth - 1; ++x) {
        if (ColorAt(bitmap, x, 5) == "teal") {
            columns.push_back(x);
        }
    }
    return columns;
}

TEST(VolumeGraph, TheGridMovesOnePixelLeftPerBlockAndRepeatsEveryTwoSeconds) {
    const struct {
        int32_t Pushes;
        std::vector<int> Columns;
    } cases[] = {
        {0, {15, 31, 47, 63}},
        {1, {14, 30, 46, 62}},
        {15, {16, 32, 48, 64}},
        {16, {15, 31, 47, 63}},
    };
    for (const auto& grid : cases) {
        SCOPED_TRACE(grid.Pushes);
        const QImage bitmap = Draw(History(0, 1, grid.Pushes));
        EXPECT_EQ(GridColumns(bitmap), grid.Columns);
        // The lines stop short of the frame's bottom row, inside the box.
        EXPECT_EQ(ColorAt(bitmap, grid.Columns[0], 1), "teal");
        EXPECT_EQ(ColorAt(bitmap, grid.Columns[0], kHeight - 2), "teal");
    }
}

TEST(VolumeGraph, WithFewerThanTwoValuesOnlyBackgroundAndGridAreDrawnAndNothingIsShown) {
    bool shown = true;
    const QImage bitmap = Draw(History(65535, 1, 1), false, &shown);
    EXPECT_FALSE(shown);
    EXPECT_EQ(ColorAt(bitmap, kWidth - 2, 9), "navy"); // no marker
    EXPECT_EQ(ColorAt(bitmap, 0, 9), "teal");
}

TEST(VolumeGraph, TheLineTheLogarithmicLineAndTheMarkerFollowTheVolume) {
    // Half volume over 10 blocks (grid at 4, 20, 36, 52, 68): the line lies on
    // row 17 - 8 = 9 from x = 70 back to 63, the logarithmic line on row 2,
    // the marker points left at row 10.
    bool shown = false;
    const QImage linear = Draw(History(32767, 10, 11), false, &shown);
    EXPECT_TRUE(shown);
    const QImage logarithmic = Draw(History(32767, 10, 11), true);
    const Probe probes[] = {
        {70, 9, "teal"}, {63, 9, "teal"},  {62, 9, "navy"},  {66, 8, "navy"},  {66, 10, "navy"},
        {71, 7, "teal"}, {70, 10, "teal"}, {69, 10, "navy"}, {71, 11, "teal"}, {70, 11, "navy"},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(ColorAt(linear, probe.X, probe.Y), probe.Color) << probe.X << "," << probe.Y;
        EXPECT_EQ(ColorAt(logarithmic, probe.X, probe.Y), probe.Color) << probe.X << "," << probe.Y;
    }
    EXPECT_EQ(ColorAt(linear, 66, 2), "navy");
    EXPECT_EQ(ColorAt(logarithmic, 66, 2), "light green");
}

TEST(VolumeGraph, FullVolumeLiesOnTheTopEdgeAndTheLogarithmicLineSpreadsLowVolumes) {
    const QImage full = Draw(History(65535, 10, 10), true);
    EXPECT_EQ(ColorAt(full, 66, 0), "light green"); // drawn over the linear line
    EXPECT_EQ(ColorAt(full, 66, 1), "navy");
    // 4000 of 65535 (24 dB down): linear row 17 - 1, logarithmic row 10.
    const QImage low = Draw(History(4000, 10, 10), true);
    EXPECT_EQ(ColorAt(low, 66, 16), "teal");
    EXPECT_EQ(ColorAt(low, 66, 10), "light green");
    EXPECT_EQ(ColorAt(low, 66, 9), "navy");
    // The logarithm is of the real ratio: 40000 of 65535 (4 dB down) lies one
    // row below the top, not on it.
    const QImage high = Draw(History(40000, 10, 10), true);
    EXPECT_EQ(ColorAt(high, 66, 1), "light green");
    EXPECT_EQ(ColorAt(high, 66, 7), "teal");
}

} // namespace
} // namespace levora::testing
