/*
 * Checks ClampApplyVolume, which limits a volume to one above the floor up to the top, and the
 * volume bar, whose length matches volume/4096 + 1 in every case: 4095 gives 1 bar, 4096 gives 2,
 * 65535 gives 16.
 */
#include "core/volume/VolumeBar.h"

#include <gtest/gtest.h>

using namespace levora;

TEST(ApplyVolumeArithmetic, ClampsToOneAboveTheFloorAndToTheTop) {
    struct Case {
        int32_t in, out;
    };
    const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {32767, 32767}, {65535, 65535}, {70000, 65535}};
    for (const Case& c : cases) {
        // With a floor of 0, inputs of 0 or below become 1 rather than 0.
        EXPECT_EQ(ClampApplyVolume(c.in, 0, 65535), c.out) << c.in;
    }
}

TEST(ApplyVolumeArithmetic, BarCountFollowsTheVolume) {
    struct Case {
        int32_t volume;
        size_t bars;
    };
    const Case cases[] = {{1, 1}, {4095, 1}, {4096, 2}, {61439, 15}, {61440, 16}, {65535, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeBarText(c.volume), std::string(c.bars, '|')) << c.volume;
    }
}
