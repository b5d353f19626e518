/*
 * Tests MasterVolume on a memory playback device. It maps the device's scalar level to 0..65535 by
 * truncation and clamping, and writes back exactly. After a failed read it reports the last known
 * value, or 65535 if none is known, and it treats a failed mute read as muted. The factory holds a
 * shared pointer to the current default device, so replacing that pointer changes which device the
 * next Bind picks up.
 */
#include "core/volume/MasterVolume.h"

#include "core/volume/MemoryEndpointVolume.h"

#include <gtest/gtest.h>

#include <memory>

using namespace levora;

namespace {

class MasterVolumeTest : public ::testing::Test {
protected:
    // Every test starts bound to the default device; a failed Bind aborts the test.
    void SetUp() override { ASSERT_TRUE(master.Bind()); }
    MemoryPlaybackDevice& Device() { return **defaultDevice_; }

    // The outer pointer is shared with the factory, so the test can swap the inner one to a new
    // default device.
    std::shared_ptr<std::shared_ptr<MemoryPlaybackDevice>> defaultDevice_ =
        std::make_shared<std::shared_ptr<MemoryPlaybackDevice>>(
            std::make_shared<MemoryPlaybackDevice>());
    MasterVolume master{MemoryEndpointVolumeFactory(defaultDevice_)};
};

TEST_F(MasterVolumeTest, EndpointRangeIsSixteenBitLinear) {
    EXPECT_EQ(master.VolumeMin(), 0);
    EXPECT_EQ(master.VolumeMax(), 65535);
}

TEST_F(MasterVolumeTest, ReadsTheScalarTruncatedAndLimitedToTheRange) {
    struct Case {
        double level;
        std::uint32_t expected;
    };
    // 0.5·65535 = 32767.5 truncates to 32767. Levels above 1 read as 65535, and those below 0 as
    // 0.
    for (const Case c : {Case{0.5, 32767}, Case{0.0, 0}, Case{1.0, 65535}, Case{1e-9, 0},
                         Case{1.7, 65535}, Case{-0.2, 0}}) {
        Device().level = c.level;
        std::uint32_t volume = 12345;
        EXPECT_TRUE(master.GetVolume(volume));
        EXPECT_EQ(volume, c.expected) << "level " << c.level;
    }
}

TEST_F(MasterVolumeTest, EveryWrittenValueReadsBackUnchanged) {
    // Every seventh value from 0 to 65534 must survive a write followed by a read.
    for (std::uint32_t v = 0; v <= 65535; v += 7) {
        ASSERT_TRUE(master.SetVolume(v));
        std::uint32_t read = 0;
        ASSERT_TRUE(master.GetVolume(read));
        ASSERT_EQ(read, v);
    }
    ASSERT_TRUE(master.SetVolume(32767));
    EXPECT_DOUBLE_EQ(Device().level, 32767.0 / 65535.0);
}

TEST_F(MasterVolumeTest, RefusesToAmplifyBeyondFullScale) {
    Device().level = 0.25;
    // 65536 is rejected before the device is touched: no write is counted and the level is
    // unchanged.
    EXPECT_FALSE(master.SetVolume(65536));
    EXPECT_EQ(Device().writes, 0);
    EXPECT_DOUBLE_EQ(Device().level, 0.25);
}

TEST_F(MasterVolumeTest, AFailedReadReportsTheLastKnownValue) {
    std::uint32_t volume = 0;
    Device().level = 0.25;
    ASSERT_TRUE(master.GetVolume(volume));
    Device().failing = true;
    volume = 1;
    EXPECT_FALSE(master.GetVolume(volume));
    // The last good read was 0.25·65535 = 16383.75, truncated to 16383.
    EXPECT_EQ(volume, 16383U);

    Device().failing = false;
    ASSERT_TRUE(master.SetVolume(2000));
    Device().failing = true;
    EXPECT_FALSE(master.SetVolume(3000));
    EXPECT_FALSE(master.GetVolume(volume));
    // The last successful write, 2000, becomes the known value; the failed write of 3000 does not.
    EXPECT_EQ(volume, 2000U);
}

TEST_F(MasterVolumeTest, WithoutAnyKnownValueAFailedReadReportsVolumeMax) {
    Device().failing = true;
    std::uint32_t volume = 0;
    EXPECT_FALSE(master.GetVolume(volume));
    EXPECT_EQ(volume, 65535U);
}

TEST_F(MasterVolumeTest, MuteRoundTripsAndAnUnreadableDeviceCountsAsMuted) {
    std::uint32_t mute = 7;
    ASSERT_TRUE(master.SetMute(1));
    ASSERT_TRUE(master.GetMute(mute));
    EXPECT_EQ(mute, 1U);
    ASSERT_TRUE(master.SetMute(0));
    ASSERT_TRUE(master.GetMute(mute));
    EXPECT_EQ(mute, 0U);

    Device().failing = true;
    EXPECT_FALSE(master.SetMute(1));
    EXPECT_FALSE(master.GetMute(mute));
    // A failed mute read reports 1, and the failed SetMute left the device unmuted.
    EXPECT_EQ(mute, 1U);
    EXPECT_FALSE(Device().muted);
}

TEST_F(MasterVolumeTest, EachBindingTakesTheThenDefaultDevice) {
    auto first = *defaultDevice_;
    auto second = std::make_shared<MemoryPlaybackDevice>();
    *defaultDevice_ = second;
    // Rebinding picks up the replaced default, so the write reaches only the second device, which
    // was bound once.
    ASSERT_TRUE(master.Bind());
    ASSERT_TRUE(master.SetVolume(1000));
    EXPECT_EQ(first->writes, 0);
    EXPECT_EQ(second->writes, 1);
    EXPECT_EQ(second->binds, 1);
}

TEST_F(MasterVolumeTest, WithoutADeviceEveryCallFails) {
    Device().present = false;
    EXPECT_FALSE(master.Bind());
    std::uint32_t value = 0;
    EXPECT_FALSE(master.GetVolume(value));
    // Without a device, reads report the fallbacks: 65535 for volume and 1 for mute.
    EXPECT_EQ(value, 65535U);
    EXPECT_FALSE(master.SetVolume(100));
    EXPECT_FALSE(master.GetMute(value));
    EXPECT_EQ(value, 1U);
    EXPECT_FALSE(master.SetMute(0));
}

} // namespace
