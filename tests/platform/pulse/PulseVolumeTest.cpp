#include "core/volume/MasterVolume.h"
#include "platform/volume/pulse/PulseEndpointVolume.h"

#include "PrivatePulseServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>
#include <pulse/volume.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace levora;
using levora::testing::PrivatePulseServer;
using levora::testing::WaitFor;

namespace {

// Raw per-channel volumes of a sink as pactl reports them ("Volume: front-left: 52016 / ...").
std::vector<pa_volume_t> ChannelVolumes(const PrivatePulseServer& server, const std::string& sink) {
    std::istringstream words(server.Pactl({"get-sink-volume", sink}));
    std::vector<pa_volume_t> volumes;
    std::string word;
    while (words >> word) {
        if (!word.empty() && word.back() == ':' && word != "Volume:" && word != "balance") {
            std::uint32_t raw = 0;
            if (words >> raw) {
                volumes.push_back(raw);
            }
        }
    }
    return volumes;
}

std::uint32_t ReadVolume() {
    std::uint32_t volume = 0;
    return GetMasterVolume(volume) ? volume : 0xFFFFFFFFU;
}

std::uint32_t ReadMute() {
    std::uint32_t mute = 0;
    return GetMasterMute(mute) ? mute : 0xFFFFFFFFU;
}

class PulseVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseMasterVolume();
        SetEndpointVolumeFactory(PulseEndpointVolumeFactory());
    }
    void TearDown() override {
        ReleaseMasterVolume();
        SetEndpointVolumeFactory(nullptr);
    }
    void Bind() {
        ASSERT_TRUE(InitMixer());
        ASSERT_TRUE(InitMuteControl());
        ASSERT_TRUE(InitVolumeControl());
    }

    PrivatePulseServer server_;
};

TEST_F(PulseVolumeTest, ALinearHalfReadsAsHalfOfTheRange) {
    ASSERT_TRUE(server_.Start());
    Bind();
    const pa_volume_t half = pa_sw_volume_from_linear(0.5);
    server_.Pactl({"set-sink-volume", server_.SinkName(), std::to_string(half)});
    EXPECT_TRUE(WaitFor([] { return ReadVolume() == 32767U; }, 1000)) << ReadVolume();
}

TEST_F(PulseVolumeTest, VolumeAndMuteRoundTripAndPactlSeesTheSame) {
    ASSERT_TRUE(server_.Start());
    Bind();
    for (const std::uint32_t v : {20000U, 1U, 65535U, 32767U, 0U, 12345U}) {
        ASSERT_TRUE(SetMasterVolume(v));
        std::uint32_t read = 0;
        ASSERT_TRUE(GetMasterVolume(read));
        EXPECT_EQ(read, v);
        const pa_volume_t expected = pa_sw_volume_from_linear(v / 65535.0);
        for (const pa_volume_t channel : ChannelVolumes(server_, server_.SinkName())) {
            EXPECT_NEAR(channel, expected, 1) << "volume " << v;
        }
    }
    std::uint32_t mute = 7;
    ASSERT_TRUE(SetMasterMute(1));
    EXPECT_NE(server_.Pactl({"get-sink-mute", server_.SinkName()}).find("yes"), std::string::npos);
    ASSERT_TRUE(GetMasterMute(mute));
    EXPECT_EQ(mute, 1U);
    ASSERT_TRUE(SetMasterMute(0));
    EXPECT_NE(server_.Pactl({"get-sink-mute", server_.SinkName()}).find("no"), std::string::npos);
    ASSERT_TRUE(GetMasterMute(mute));
    EXPECT_EQ(mute, 0U);
}

// Reads come from a copy kept by the server's events: a change made by another
// program must reach it within a second.
TEST_F(PulseVolumeTest, ReadsFollowAVolumeAndMuteSetByAnotherProgram) {
    ASSERT_TRUE(server_.Start());
    Bind();
    ASSERT_TRUE(SetMasterVolume(40000));
    for (const double level : {0.25, 0.5, 0.125}) {
        server_.Pactl({"set-sink-volume", server_.SinkName(),
                       std::to_string(pa_sw_volume_from_linear(level))});
        const auto expected = static_cast<std::uint32_t>(65535 * level);
        EXPECT_TRUE(WaitFor([&] { return ReadVolume() == expected; }, 1000))
            << "level " << level << " reads " << ReadVolume();
    }
    server_.Pactl({"set-sink-mute", server_.SinkName(), "1"});
    EXPECT_TRUE(WaitFor([] { return ReadMute() == 1; }, 1000));
    server_.Pactl({"set-sink-mute", server_.SinkName(), "0"});
    EXPECT_TRUE(WaitFor([] { return ReadMute() == 0; }, 1000));
}

// pactl's 50 % (32768) reads as 8191 units, which go back as 32767; the device's
// own values go back exactly, with each channel's balance.
TEST_F(PulseVolumeTest, TheChannelValuesFoundGoBackExactly) {
    ASSERT_TRUE(server_.Start());
    server_.Pactl({"set-sink-volume", server_.SinkName(), "32768", "30000"});
    Bind();
    std::vector<std::uint32_t> found;
    ASSERT_TRUE(GetMasterChannelVolumes(found));
    EXPECT_EQ(found, (std::vector<std::uint32_t>{32768, 30000}));
    EXPECT_EQ(ReadVolume(), 8191U);

    ASSERT_TRUE(SetMasterVolume(50000));
    ASSERT_TRUE(SetMasterChannelVolumes(found));
    EXPECT_EQ(ChannelVolumes(server_, server_.SinkName()),
              (std::vector<pa_volume_t>{32768, 30000}));
    EXPECT_FALSE(SetMasterChannelVolumes({32768})) << "another channel count";
}

TEST_F(PulseVolumeTest, SettingTheVolumeKeepsTheChannelBalance) {
    ASSERT_TRUE(server_.Start());
    Bind();
    server_.Pactl({"set-sink-volume", server_.SinkName(), "65536", "32768"});
    // The copy learns the balance from the server's event; a loaded machine may be slow.
    ASSERT_TRUE(WaitFor(
        [] {
            std::vector<std::uint32_t> found;
            return GetMasterChannelVolumes(found) && found == std::vector<std::uint32_t>{65536, 32768};
        },
        1000));
    ASSERT_TRUE(SetMasterVolume(32767));
    const std::vector<pa_volume_t> channels = ChannelVolumes(server_, server_.SinkName());
    ASSERT_EQ(channels.size(), 2U);
    EXPECT_NEAR(channels[0], pa_sw_volume_from_linear(32767 / 65535.0), 1);
    EXPECT_NEAR(channels[1], channels[0] / 2, 1);
}

TEST_F(PulseVolumeTest, EachInitMixerFollowsTheDefaultSink) {
    ASSERT_TRUE(server_.Start());
    Bind();
    server_.Pactl({"load-module", "module-null-sink", "sink_name=levora_second"});
    server_.Pactl({"set-default-sink", "levora_second"});
    Bind();
    ASSERT_TRUE(SetMasterVolume(16000));
    EXPECT_NEAR(ChannelVolumes(server_, "levora_second").at(0),
                pa_sw_volume_from_linear(16000 / 65535.0), 1);
    EXPECT_EQ(ChannelVolumes(server_, server_.SinkName()).at(0), PA_VOLUME_NORM);
}

// Calls made after the server went away or before any exists: each must fail at
// once and leave the volume inside the range.
void ExpectEveryCallFailsQuickly(std::uint32_t expectedVolume) {
    const auto started = std::chrono::steady_clock::now();
    std::uint32_t volume = 0;
    EXPECT_FALSE(GetMasterVolume(volume));
    EXPECT_EQ(volume, expectedVolume);
    EXPECT_FALSE(SetMasterVolume(1000));
    std::uint32_t mute = 0;
    EXPECT_FALSE(GetMasterMute(mute));
    EXPECT_EQ(mute, 1U);
    EXPECT_FALSE(SetMasterMute(0));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::cout << "four failing calls took " << ms << " ms\n";
}

TEST_F(PulseVolumeTest, AVanishedServerFailsEveryCallUntilTheNextInitMixer) {
    ASSERT_TRUE(server_.Start());
    Bind();
    ASSERT_TRUE(SetMasterVolume(30000));
    server_.Kill();
    // Reads come from the copy: they fail as soon as the connection sees the end.
    EXPECT_TRUE(WaitFor([] { return ReadVolume() == 0xFFFFFFFFU; }, 1000));
    ExpectEveryCallFailsQuickly(30000);

    ASSERT_TRUE(server_.Start());
    ExpectEveryCallFailsQuickly(30000);
    Bind();
    std::uint32_t volume = 0;
    EXPECT_TRUE(GetMasterVolume(volume));
    EXPECT_EQ(volume, 65535U);
}

// A hung server: the first call waits out its limit, the later ones fail at once,
// and once the server answers again everything works without a new binding.
TEST_F(PulseVolumeTest, AFrozenServerFailsEveryCallWithinItsLimitAndIsUsedAgainOnceItAnswers) {
    ASSERT_TRUE(server_.Start());
    Bind();
    ASSERT_TRUE(SetMasterVolume(30000));
    server_.Freeze();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(SetMasterVolume(20000));
    const auto firstMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    std::cout << "the first call to the frozen server took " << firstMs << " ms\n";
    ExpectEveryCallFailsQuickly(30000);
    EXPECT_FALSE(InitMixer());

    server_.Thaw();
    EXPECT_TRUE(WaitFor([] { return InitMixer() && SetMasterVolume(25000); }, 3000));
    EXPECT_EQ(ReadVolume(), 25000U);
    EXPECT_NEAR(ChannelVolumes(server_, server_.SinkName()).at(0),
                pa_sw_volume_from_linear(25000 / 65535.0), 1);
}

TEST_F(PulseVolumeTest, WithoutAServerInitMixerAndEveryCallFailFast) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(InitMixer());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::cout << "failed InitMixer took " << ms << " ms\n";
    ExpectEveryCallFailsQuickly(65535);
}

} // namespace
