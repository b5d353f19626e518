/*
 * Draws the two-channel level meter on a black 180×11 bitmap and reads its left and right rows.
 * RowRuns turns a row into runs of one colour, skipping every fifth pixel where a segment's grey
 * line lies. Describe prints the runs, so a failing case shows the whole row. The expected runs
 * follow from 36 five-pixel segments of 2 dB each: 10 dB down leaves 31 segments, and the -32 dB
 * target ends the aqua after (72 - 32) / 2 = 20 segments.
 */
#include "app/graphs/LevelMeterGraph.h"
#include "GraphProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace levora::testing {
namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 11;
constexpr int kLeftRow = 2;
constexpr int kRightRow = 8;

struct Run {
    int From; // first pixel
    int To;   // one past the last
    std::string Color;
};

// The colours along one row, inside the segments (x = 5k + 1 .. 5k + 4), as runs.
std::vector<Run> RowRuns(const QImage& bitmap, int y) {
    std::vector<Run> runs;
    for (int x = 0; x < kWidth; ++x) {
        // Pixels at multiples of 5 are the grey lines and are left out, so a run can cross them.
        const std::string color = x % 5 == 0 ? "" : ColorAt(bitmap, x, y);
        if (color.empty()) {
            continue;
        }
        // A run continues past a skipped pixel: a run ending at x = 4 has To = 5, and x = 6 still
        // joins it because 5 >= 5.
        if (!runs.empty() && runs.back().Color == color && runs.back().To >= x - 1) {
            runs.back().To = x + 1;
        } else {
            runs.push_back({x, x + 1, color});
        }
    }
    return runs;
}

std::string Describe(const std::vector<Run>& runs) {
    std::string text;
    for (const Run& run : runs) {
        text += run.Color + " " + std::to_string(run.From) + ".." + std::to_string(run.To) + "; ";
    }
    return text;
}

QImage Draw(int32_t left, int32_t right, int32_t targetDb) {
    QImage bitmap = BlankBitmap(kWidth, kHeight);
    DrawLevelMeter(bitmap, {left, right}, targetDb);
    return bitmap;
}

TEST(LevelMeterGraph, EachRowIsAquaUpToTheTargetThenThreeYellowSegmentsThenRed) {
    const struct {
        const char* Name;
        int32_t Level;
        int32_t TargetDb;
        std::string Runs;
    } cases[] = {
        {"10 dB down, target -32: 20 aqua, 3 yellow, 8 red", 10, -32,
         "aqua 1..100; meter yellow 101..115; red 116..155; background 156..180; "},
        {"full scale fills the row", 0, -32, "aqua 1..100; meter yellow 101..115; red 116..180; "},
        {"just above the target: yellow only", 30, -32,
         "aqua 1..100; meter yellow 101..105; background 106..180; "},
        {"below the target: aqua only", 50, -32, "aqua 1..55; background 56..180; "},
        {"72 dB down draws nothing", 72, -32, "background 1..180; "},
        {"a target off the scale's top keeps the bar aqua", 0, 5, "aqua 1..180; "},
        {"a target at the scale's foot turns all above three segments red", 0, -72,
         "meter yellow 1..15; red 16..180; "},
        {"a target below the scale turns the whole bar red", 30, -90,
         "red 1..105; background 106..180; "},
    };
    for (const auto& meter : cases) {
        SCOPED_TRACE(meter.Name);
        const QImage bitmap = Draw(meter.Level, meter.Level, meter.TargetDb);
        EXPECT_EQ(Describe(RowRuns(bitmap, kLeftRow)), meter.Runs);
        EXPECT_EQ(Describe(RowRuns(bitmap, kRightRow)), meter.Runs);
    }
}

TEST(LevelMeterGraph, GreyLinesStartEverySegmentAndTheRowsStayApart) {
    // The left row is 10 dB down, so its 31st segment starts at 150; the right channel is silent.
    const QImage bitmap = Draw(10, 72, -32);
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(ColorAt(bitmap, 0, y), "grey");
        EXPECT_EQ(ColorAt(bitmap, 150, y), "grey");
        EXPECT_EQ(ColorAt(bitmap, 151, y), "red");
        // Pixel 155 would start a 32nd segment, which 10 dB down does not draw, so its grey line
        // is missing too.
        EXPECT_EQ(ColorAt(bitmap, 155, y), "background");
    }
    for (int x = 0; x < kWidth; ++x) {
        // Row 5 stays empty between the left and right rows.
        EXPECT_EQ(ColorAt(bitmap, x, 5), "background");
        EXPECT_EQ(ColorAt(bitmap, x, kRightRow), "background"); // the right channel is silent
    }
}

} // namespace
} // namespace levora::testing
