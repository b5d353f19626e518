/*
 * Checks the single-array MeterLevel: the smallest of the first 19 band levels, never above 72,
 * with band 19 ignored.
 */
#include "analysis/LevelMeter.h"

#include <gtest/gtest.h>

using namespace levora;

TEST(MeterLevel, LoudestOfTheLowerNineteenBandsCappedAt72) {
    int32_t silent[20];
    std::fill(std::begin(silent), std::end(silent), 128);
    EXPECT_EQ(MeterLevel(silent), 72);

    int32_t bands[20];
    std::fill(std::begin(bands), std::end(bands), 60);
    bands[19] = 0; // the top band does not count
    EXPECT_EQ(MeterLevel(bands), 60);
    bands[18] = 12;
    EXPECT_EQ(MeterLevel(bands), 12);
}
