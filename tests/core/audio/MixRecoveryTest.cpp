#include "audio/MixRecovery.h"

#include <gtest/gtest.h>

#include <vector>

using namespace levora;

TEST(MonitorTapOf, PulseAudioMonitorsAfterItsSoftwareVolumePipeWireBefore) {
    EXPECT_EQ(MonitorTapOf("pulseaudio", false), MonitorTap::AfterVolume);
    EXPECT_EQ(MonitorTapOf("pulseaudio", true), MonitorTap::BeforeVolume);
    EXPECT_EQ(MonitorTapOf("PulseAudio (on PipeWire 0.3.65)", false), MonitorTap::BeforeVolume);
}

TEST(MixRecoveryGains, UndoTheVolumeOnlyWhereTheMonitorCarriesIt) {
    EXPECT_EQ(MixRecoveryGains(MonitorTap::AfterVolume, {1.0, 0.25}, false),
              (std::vector<float>{1.0F, 4.0F}));
    EXPECT_EQ(MixRecoveryGains(MonitorTap::AfterVolume, {0.5, 0.0}, false),
              (std::vector<float>{2.0F, 0.0F}));
    EXPECT_EQ(MixRecoveryGains(MonitorTap::AfterVolume, {0.5, 0.5}, true),
              (std::vector<float>{0.0F, 0.0F}));
    EXPECT_EQ(MixRecoveryGains(MonitorTap::BeforeVolume, {0.5, 0.0}, true),
              (std::vector<float>{1.0F, 1.0F}));
}

TEST(ApplyChannelGains, ScalesEachChannelByItsOwnFactor) {
    std::vector<float> samples = {0.1F, 0.2F, 0.3F, 0.4F};
    ApplyChannelGains(samples.data(), 2, {2.0F, 0.0F});
    EXPECT_EQ(samples, (std::vector<float>{0.2F, 0.0F, 0.6F, 0.0F}));
}
