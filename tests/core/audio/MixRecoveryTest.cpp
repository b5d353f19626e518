/*
 * Checks the correction of a monitor-source capture for the sink volume. MonitorTapOf decides from
 * the server string, the hardware-volume flag and a channel-volume property whether the monitor is
 * tapped before or after the volume. MixRecoveryGains turns per-channel volumes into gains that
 * undo that volume, and ApplyChannelGains multiplies interleaved samples by those gains.
 */
#include "core/audio/MixRecovery.h"

#include <gtest/gtest.h>

#include <vector>

using namespace levora;

TEST(MonitorTapOf, FollowsTheServerAndTheSink) {
    // A plain pulseaudio server taps after the volume unless the sink has hardware volume. A
    // PipeWire-backed server taps before the volume unless the property reads "true" or "1",
    // whatever the hardware flag is.
    const struct {
        const char* server;
        bool hardwareVolume;
        const char* monitorChannelVolumes;
        MonitorTap tap;
    } cases[] = {
        {"pulseaudio", false, "", MonitorTap::AfterVolume},
        {"pulseaudio", true, "", MonitorTap::BeforeVolume},
        {"PulseAudio (on PipeWire 0.3.65)", false, "", MonitorTap::BeforeVolume},
        {"PulseAudio (on PipeWire 0.3.65)", true, "false", MonitorTap::BeforeVolume},
        {"PulseAudio (on PipeWire 0.3.65)", false, "true", MonitorTap::AfterVolume},
        {"PulseAudio (on PipeWire 1.2.7)", true, "1", MonitorTap::AfterVolume},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MonitorTapOf(c.server, c.hardwareVolume, c.monitorChannelVolumes), c.tap)
            << c.server << " " << c.hardwareVolume << " " << c.monitorChannelVolumes;
    }
}

TEST(MixRecoveryGains, UndoTheVolumeOnlyWhereTheMonitorCarriesIt) {
    // After the volume, each gain is the reciprocal of its channel's volume, so 0.25 becomes 4.
    EXPECT_EQ(MixRecoveryGains(MonitorTap::AfterVolume, {1.0, 0.25}, false),
              (std::vector<float>{1.0F, 4.0F}));
    // A zero volume gives a gain of 0 rather than dividing by zero.
    EXPECT_EQ(MixRecoveryGains(MonitorTap::AfterVolume, {0.5, 0.0}, false),
              (std::vector<float>{2.0F, 0.0F}));
    // With the third argument true, every gain is 0.
    EXPECT_EQ(MixRecoveryGains(MonitorTap::AfterVolume, {0.5, 0.5}, true),
              (std::vector<float>{0.0F, 0.0F}));
    // Before the volume, every gain is 1, even when the third argument is true.
    EXPECT_EQ(MixRecoveryGains(MonitorTap::BeforeVolume, {0.5, 0.0}, true),
              (std::vector<float>{1.0F, 1.0F}));
}

TEST(ApplyChannelGains, ScalesEachChannelByItsOwnFactor) {
    std::vector<float> samples = {0.1F, 0.2F, 0.3F, 0.4F};
    // Doubling is exact in binary floating point, so 0.1F × 2 equals 0.2F and exact comparison
    // holds. Channel 1 is zeroed in both frames.
    ApplyChannelGains(samples.data(), 2, {2.0F, 0.0F});
    EXPECT_EQ(samples, (std::vector<float>{0.2F, 0.0F, 0.6F, 0.0F}));
}
