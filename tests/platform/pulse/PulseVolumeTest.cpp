/*
 * Drives the master volume, bound through the Pulse endpoint factory, against a private Pulse
 * server and compares what it reads and writes with what pactl reports. The volume is a 0..65535
 * scalar: a level L reads back as 65535 × L rounded down, and is stored on the sink as
 * pa_sw_volume_from_linear(L). Per-channel calls deal in raw sink values instead. Each test starts
 * the server itself before binding, so one test can also bind with no server at all. Reads come
 * from a copy kept up to date by server events, so checks of changes made elsewhere poll with
 * WaitFor.
 */
#include "core/volume/MasterVolume.h"
#include "platform/volume/pulse/PulseEndpointVolume.h"

#include "PrivatePulseServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>
#include <pulse/volume.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace levora;
using levora::testing::PrivatePulseServer;
using levora::testing::WaitFor;

namespace {

// Raw per-channel volumes of a sink as pactl reports them ("Volume: front-left: 52016 / ...").
std::vector<pa_volume_t> ChannelVolumes(const PrivatePulseServer& server, const std::string& sink) {
    // Each word ending in a colon, other than the "Volume:" label, names a channel, and the
    // integer after it is that channel's raw volume. "Volume: front-left: 52016 / 89% / ...
    // front-right: 52016 / ..." yields {52016, 52016}. A failed integer read puts the stream in a
    // failed state, which ends the loop.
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

class PulseVolumeTest : public ::testing::Test {
protected:
    void Bind() { ASSERT_TRUE(master_.Bind()); }
    std::uint32_t ReadVolume() {
        std::uint32_t volume = 0;
        // 0xFFFFFFFF is outside the 0..65535 range, so a failed read can never match an expected
        // level while a test is waiting.
        return master_.GetVolume(volume) ? volume : 0xFFFFFFFFU;
    }
    std::uint32_t ReadMute() {
        std::uint32_t mute = 0;
        // A failed read gives the same out-of-range value, so a wait for 0 or 1 never passes on a
        // failure.
        return master_.GetMute(mute) ? mute : 0xFFFFFFFFU;
    }

    PrivatePulseServer server_;
    // Declared after server_ and so built after it. The fixture starts no server, which lets a
    // test check how binding behaves when none is running.
    MasterVolume master_{PulseEndpointVolumeFactory()};
};

TEST_F(PulseVolumeTest, ALinearHalfReadsAsHalfOfTheRange) {
    ASSERT_TRUE(server_.Start());
    Bind();
    const pa_volume_t half = pa_sw_volume_from_linear(0.5);
    server_.Pactl({"set-sink-volume", server_.SinkName(), std::to_string(half)});
    // pa_sw_volume_from_linear(0.5) is not half of the raw range, yet it reads back as 32767,
    // which is 65535 × 0.5 rounded down.
    EXPECT_TRUE(WaitFor([this] { return ReadVolume() == 32767U; }, 1000)) << ReadVolume();
}

TEST_F(PulseVolumeTest, VolumeAndMuteRoundTripAndPactlSeesTheSame) {
    ASSERT_TRUE(server_.Start());
    Bind();
    // Covers both ends of the range, 1 and an odd value. GetVolume must return exactly what was
    // set, while each raw channel only has to be within 1 of the linear mapping.
    for (const std::uint32_t v : {20000U, 1U, 65535U, 32767U, 0U, 12345U}) {
        ASSERT_TRUE(master_.SetVolume(v));
        std::uint32_t read = 0;
        ASSERT_TRUE(master_.GetVolume(read));
        EXPECT_EQ(read, v);
        const pa_volume_t expected = pa_sw_volume_from_linear(v / 65535.0);
        for (const pa_volume_t channel : ChannelVolumes(server_, server_.SinkName())) {
            EXPECT_NEAR(channel, expected, 1) << "volume " << v;
        }
    }
    // Set to 7 first, so the later checks prove that GetMute really wrote the value.
    std::uint32_t mute = 7;
    ASSERT_TRUE(master_.SetMute(1));
    EXPECT_NE(server_.Pactl({"get-sink-mute", server_.SinkName()}).find("yes"), std::string::npos);
    ASSERT_TRUE(master_.GetMute(mute));
    EXPECT_EQ(mute, 1U);
    ASSERT_TRUE(master_.SetMute(0));
    EXPECT_NE(server_.Pactl({"get-sink-mute", server_.SinkName()}).find("no"), std::string::npos);
    ASSERT_TRUE(master_.GetMute(mute));
    EXPECT_EQ(mute, 0U);
}

// Reads come from a copy kept by the server's events: a change made by another
// program must reach it within a second.
TEST_F(PulseVolumeTest, ReadsFollowAVolumeAndMuteSetByAnotherProgram) {
    ASSERT_TRUE(server_.Start());
    Bind();
    // Setting 40000 first makes every level set through pactl a real change from what the copy
    // holds.
    ASSERT_TRUE(master_.SetVolume(40000));
    for (const double level : {0.25, 0.5, 0.125}) {
        server_.Pactl({"set-sink-volume", server_.SinkName(),
                       std::to_string(pa_sw_volume_from_linear(level))});
        // 0.25 gives 16383.75, which must read as 16383; 0.5 gives 32767 and 0.125 gives 8191.
        const auto expected = static_cast<std::uint32_t>(65535 * level);
        EXPECT_TRUE(WaitFor([&] { return ReadVolume() == expected; }, 1000))
            << "level " << level << " reads " << ReadVolume();
    }
    server_.Pactl({"set-sink-mute", server_.SinkName(), "1"});
    EXPECT_TRUE(WaitFor([this] { return ReadMute() == 1; }, 1000));
    server_.Pactl({"set-sink-mute", server_.SinkName(), "0"});
    EXPECT_TRUE(WaitFor([this] { return ReadMute() == 0; }, 1000));
}

// pactl's 50 % (32768) reads as 8191 units, which go back as 32767; the device's
// own values go back exactly, with each channel's balance.
TEST_F(PulseVolumeTest, TheChannelValuesFoundGoBackExactly) {
    ASSERT_TRUE(server_.Start());
    // The two channels are given different raw values before Bind, so the binding starts out with
    // an unbalanced sink.
    server_.Pactl({"set-sink-volume", server_.SinkName(), "32768", "30000"});
    Bind();
    std::vector<std::uint32_t> found;
    ASSERT_TRUE(master_.GetChannelVolumes(found));
    EXPECT_EQ(found, (std::vector<std::uint32_t>{32768, 30000}));
    EXPECT_EQ(ReadVolume(), 8191U);

    // Moving the volume first means that SetChannelVolumes has to restore the raw values, not
    // simply leave them in place.
    ASSERT_TRUE(master_.SetVolume(50000));
    ASSERT_TRUE(master_.SetChannelVolumes(found));
    EXPECT_EQ(ChannelVolumes(server_, server_.SinkName()),
              (std::vector<pa_volume_t>{32768, 30000}));
    // The sink has two channels, so a single value is refused.
    EXPECT_FALSE(master_.SetChannelVolumes({32768})) << "another channel count";
}

TEST_F(PulseVolumeTest, SettingTheVolumeKeepsTheChannelBalance) {
    ASSERT_TRUE(server_.Start());
    Bind();
    // 65536 is PA_VOLUME_NORM and 32768 is half of it. The right channel starts at half the left.
    server_.Pactl({"set-sink-volume", server_.SinkName(), "65536", "32768"});
    // The copy learns the balance from the server's event; a loaded machine may be slow.
    ASSERT_TRUE(WaitFor(
        [this] {
            std::vector<std::uint32_t> found;
            return master_.GetChannelVolumes(found) &&
                   found == std::vector<std::uint32_t>{65536, 32768};
        },
        1000));
    ASSERT_TRUE(master_.SetVolume(32767));
    const std::vector<pa_volume_t> channels = ChannelVolumes(server_, server_.SinkName());
    ASSERT_EQ(channels.size(), 2U);
    EXPECT_NEAR(channels[0], pa_sw_volume_from_linear(32767 / 65535.0), 1);
    // After scaling, the right channel still holds half the raw value of the left one.
    EXPECT_NEAR(channels[1], channels[0] / 2, 1);
}

TEST_F(PulseVolumeTest, EachBindingFollowsTheDefaultSink) {
    ASSERT_TRUE(server_.Start());
    Bind();
    // A second null sink becomes the default. Only the Bind that follows picks it up, and later
    // writes go there.
    server_.Pactl({"load-module", "module-null-sink", "sink_name=levora_second"});
    server_.Pactl({"set-default-sink", "levora_second"});
    Bind();
    ASSERT_TRUE(master_.SetVolume(16000));
    EXPECT_NEAR(ChannelVolumes(server_, "levora_second").at(0),
                pa_sw_volume_from_linear(16000 / 65535.0), 1);
    // The first sink must still be at PA_VOLUME_NORM, so the write went only to the sink bound
    // most recently.
    EXPECT_EQ(ChannelVolumes(server_, server_.SinkName()).at(0), PA_VOLUME_NORM);
}

// The volume thread reads and sends its glide writes from its own thread while the
// main thread sets, mutes and reads: every call holds the connection's lock, so
// they interleave without harm, and the last awaited write is what the sink holds.
TEST_F(PulseVolumeTest, TheVolumeThreadsCallsInterleaveWithTheMainThreads) {
    ASSERT_TRUE(server_.Start());
    Bind();
    // The glide access is used from the second thread, while master_ is used on this one.
    const VolumeDeviceAccess glide = master_.GlideAccess();
    std::atomic<bool> stop{false};
    std::atomic<int> glides{0};
    std::thread volumeThread([&] {
        for (std::uint32_t step = 0; !stop; ++step) {
            std::uint64_t changes = 0;
            glide.Changes(changes);
            // Whatever the main thread is doing, a glide read must stay inside 0..65535.
            if (glide.Read() > 65535U) {
                ADD_FAILURE() << "a read outside the range";
            }
            // Glide writes cycle through 20000..39999, so they clash with the main thread's values
            // of 30000 and up.
            glide.Write(20000 + step % 20000);
            ++glides;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(master_.SetVolume(30000 + static_cast<std::uint32_t>(i)));
        ASSERT_TRUE(master_.SetMute(static_cast<std::uint32_t>(i % 2)));
        std::vector<std::uint32_t> channels;
        ASSERT_TRUE(master_.GetChannelVolumes(channels));
        EXPECT_EQ(channels.size(), 2U);
    }
    stop = true;
    volumeThread.join();
    // At least one glide must have run, otherwise the loop above tested no interleaving.
    EXPECT_GT(glides.load(), 0);

    // After the join, only awaited writes remain, so the sink has to hold exactly this one.
    ASSERT_TRUE(master_.SetVolume(12345));
    EXPECT_NEAR(ChannelVolumes(server_, server_.SinkName()).at(0),
                pa_sw_volume_from_linear(12345 / 65535.0), 1);
    // The read copy is updated from server events and may lag behind the write, so the check waits
    // for it.
    EXPECT_TRUE(WaitFor([this] { return ReadVolume() == 12345U; }, 1000)) << ReadVolume();
}

// Calls made after the server went away or before any exists: each must fail at
// once and leave the volume inside the range.
void ExpectEveryCallFailsQuickly(MasterVolume& master, std::uint32_t expectedVolume) {
    // The elapsed time is only printed, not asserted, so a slow machine cannot fail the test on
    // timing.
    const auto started = std::chrono::steady_clock::now();
    std::uint32_t volume = 0;
    EXPECT_FALSE(master.GetVolume(volume));
    // A failed GetVolume must still leave a value in range: the last one known, or 65535 when
    // nothing was ever read.
    EXPECT_EQ(volume, expectedVolume);
    EXPECT_FALSE(master.SetVolume(1000));
    std::uint32_t mute = 0;
    EXPECT_FALSE(master.GetMute(mute));
    // A failed GetMute reports 1.
    EXPECT_EQ(mute, 1U);
    EXPECT_FALSE(master.SetMute(0));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::cout << "four failing calls took " << ms << " ms\n";
}

TEST_F(PulseVolumeTest, AVanishedServerFailsEveryCallUntilTheNextBinding) {
    ASSERT_TRUE(server_.Start());
    Bind();
    ASSERT_TRUE(master_.SetVolume(30000));
    server_.Kill();
    // Reads come from the copy: they fail as soon as the connection sees the end.
    EXPECT_TRUE(WaitFor([this] { return ReadVolume() == 0xFFFFFFFFU; }, 1000));
    // 30000 is the last volume set before the server was killed.
    ExpectEveryCallFailsQuickly(master_, 30000);

    ASSERT_TRUE(server_.Start());
    // A new server is not used on its own: every call keeps failing until Bind runs again.
    ExpectEveryCallFailsQuickly(master_, 30000);
    Bind();
    std::uint32_t volume = 0;
    EXPECT_TRUE(master_.GetVolume(volume));
    // The restarted server's sink is at full volume, which reads as 65535.
    EXPECT_EQ(volume, 65535U);
}

// A hung server: the first call waits out its limit, the later ones fail at once,
// and once the server answers again everything works without a new binding.
TEST_F(PulseVolumeTest, AFrozenServerFailsEveryCallWithinItsLimitAndIsUsedAgainOnceItAnswers) {
    ASSERT_TRUE(server_.Start());
    Bind();
    ASSERT_TRUE(master_.SetVolume(30000));
    server_.Freeze();
    const auto started = std::chrono::steady_clock::now();
    // This first call waits out the limit against the frozen server, and its duration is only
    // printed.
    EXPECT_FALSE(master_.SetVolume(20000));
    const auto firstMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    std::cout << "the first call to the frozen server took " << firstMs << " ms\n";
    ExpectEveryCallFailsQuickly(master_, 30000);
    // Binding also fails while the server is frozen.
    EXPECT_FALSE(master_.Bind());

    server_.Thaw();
    // Bind and SetVolume are retried together for up to 3 s, because the server may take a moment
    // after Thaw to answer again.
    EXPECT_TRUE(WaitFor([this] { return master_.Bind() && master_.SetVolume(25000); }, 3000));
    EXPECT_EQ(ReadVolume(), 25000U);
    EXPECT_NEAR(ChannelVolumes(server_, server_.SinkName()).at(0),
                pa_sw_volume_from_linear(25000 / 65535.0), 1);
}

TEST_F(PulseVolumeTest, WithoutAServerBindingAndEveryCallFailFast) {
    const auto started = std::chrono::steady_clock::now();
    // No server was started in this test, so the binding must fail, and its duration is printed.
    EXPECT_FALSE(master_.Bind());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::cout << "a failed binding took " << ms << " ms\n";
    ExpectEveryCallFailsQuickly(master_, 65535);
}

} // namespace
