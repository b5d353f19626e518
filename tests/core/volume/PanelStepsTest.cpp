/*
 * Checks the panel's step arithmetic. Speeds step through a grid of 1 and multiples of a unit, up
 * to a top. Volume steps move by 4096 from the value truncated to a multiple of 4096. Targets move
 * by one, saturating only at the int32 limits. The bar text draws one character per unit.
 */
#include "core/volume/PanelSteps.h"

#include <gtest/gtest.h>

using namespace levora;

TEST(PanelSteps, SpeedsStepThroughTheirGridAndStayInRange) {
    struct Case {
        int32_t value, unit, top, down, up;
    };
    // Each case gives a value with its grid unit and top, then the expected result of one step
    // down and one step up.
    const Case cases[] = {
        // DOWN: 1, 4, 8, …, 64
        {1, 4, 64, 1, 4},
        {4, 4, 64, 1, 8},
        {3, 4, 64, 1, 4}, // a stored DownSpeed of 61 snaps onto the grid
        {8, 4, 64, 4, 12},
        {10, 4, 64, 4, 12},
        {64, 4, 64, 60, 64},
        {71, 4, 64, 64, 64},
        {72, 4, 64, 64, 64},
        {0, 4, 64, 1, 4},
        {-3, 4, 64, 1, 1},
        // UP: 1, 32, 64, …, 512
        {1, 32, 512, 1, 32},
        {32, 32, 512, 1, 64},
        {64, 32, 512, 32, 96},
        {100, 32, 512, 64, 128},
        {512, 32, 512, 480, 512},
        {575, 32, 512, 512, 512},
        {576, 32, 512, 512, 512},
    };
    for (const Case& c : cases) {
        // Both directions start from the same stored value; the results are not chained.
        EXPECT_EQ(SpeedStepDown(c.value, c.unit, c.top), c.down) << c.value << "/" << c.unit;
        EXPECT_EQ(SpeedStepUp(c.value, c.unit, c.top), c.up) << c.value << "/" << c.unit;
    }
}

TEST(PanelSteps, VolumeStepsTruncateTowardZero) {
    struct Case {
        int32_t volume, down, up;
    };
    // 61439/4096 truncates to 14, so down is 13·4096 = 53248 and up is 15·4096 = 61440. The
    // results are not clamped, so 0 steps down to −4096 and 61440 up to 65536.
    const Case cases[] = {{61440, 57344, 65536}, {61439, 53248, 61440}, {4096, 0, 8192},
                          {4095, 0, 4096},       {1, 0, 4096},          {0, -4096, 4096}};
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeStepDown(c.volume), c.down) << c.volume;
        EXPECT_EQ(VolumeStepUp(c.volume), c.up) << c.volume;
    }
}

TEST(PanelSteps, TargetMovesByOneAndStopsOnlyAtTheIntegerRange) {
    EXPECT_EQ(TargetStep(-32, +1), -31);
    EXPECT_EQ(TargetStep(-32, -1), -33);
    EXPECT_EQ(TargetStep(-1000, -1), -1001);
    // Stepping past either int32 limit leaves the value at that limit.
    EXPECT_EQ(TargetStep(INT32_MAX, +1), INT32_MAX);
    EXPECT_EQ(TargetStep(INT32_MIN, -1), INT32_MIN);
}

TEST(PanelSteps, BarTextHasOneLinePerCharacterAndNoneBelowOne) {
    EXPECT_EQ(BarText(3), "|||");
    EXPECT_EQ(BarText(0), "");
    EXPECT_EQ(BarText(-2), "");
}
