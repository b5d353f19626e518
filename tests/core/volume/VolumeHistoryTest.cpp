/*
 * Checks the volume history record: Reset fills each slot with -1, Push puts the newest value
 * first and drops the oldest once full, Count stops at the size while Pushes keeps counting, and
 * after Clear any push is ignored until the next Reset.
 */
#include "core/volume/VolumeHistory.h"

#include <gtest/gtest.h>

using namespace levora;

TEST(VolumeHistory, FillsNewestFirstThenDropsTheOldest) {
    VolumeHistoryState h;
    h.Reset(3);
    EXPECT_EQ(h.Entries, (std::vector<int32_t>{-1, -1, -1}));
    h.Push(10);
    h.Push(20);
    EXPECT_EQ(h.Entries, (std::vector<int32_t>{20, 10, -1}));
    EXPECT_EQ(h.Count, 2);
    h.Push(30);
    h.Push(40);
    EXPECT_EQ(h.Entries, (std::vector<int32_t>{40, 30, 20}));
    EXPECT_EQ(h.Count, 3);
    EXPECT_EQ(h.Pushes, 4);
}

TEST(VolumeHistory, SeventyTwoBlocksFillTheGraphAndItStaysFull) {
    VolumeHistoryState h;
    h.Reset(72);
    for (int32_t i = 1; i <= 100; ++i) {
        h.Push(i);
    }
    EXPECT_EQ(h.Count, 72);
    EXPECT_EQ(h.Pushes, 100);
    EXPECT_EQ(h.Entries.front(), 100);
    // Pushing 1 to 100 into 72 slots keeps 100 down to 29, since 100 - 72 + 1 = 29.
    EXPECT_EQ(h.Entries.back(), 29);
}

TEST(VolumeHistory, ClearedRecordIgnoresPushesUntilResized) {
    VolumeHistoryState h;
    h.Reset(72);
    h.Push(5);
    h.Clear();
    h.Push(6);
    EXPECT_TRUE(h.Entries.empty());
    h.Reset(72);
    EXPECT_EQ(h.Count, 0);
    EXPECT_EQ(h.Pushes, 0);
    EXPECT_EQ(h.Entries.size(), 72u);
}
