#include "core/levelling/LevellingSession.h"

#include "core/volume/MemoryEndpointVolume.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace levora {
namespace {

constexpr std::int32_t kFrames = 6000;

class Levelling : public ::testing::Test {
protected:
    explicit Levelling(GlideCycles cycles = GlideCycles::Driven)
        : session(
              volume, [this] { return now; }, cycles) {}

    void SetVolume(std::uint32_t units) { device->level = units / 65535.0; }

    // A 1 kHz sine of `amplitude` on both channels.
    ChannelPair Sine(double amplitude) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / 48000.0;
            samples[i] = static_cast<std::int32_t>(amplitude * std::sin(2 * std::numbers::pi * 1000 * t));
        }
        return pair;
    }

    std::shared_ptr<MemoryPlaybackDevice> device = std::make_shared<MemoryPlaybackDevice>();
    MasterVolume volume{MemoryEndpointVolumeFactory(
        std::make_shared<std::shared_ptr<MemoryPlaybackDevice>>(device))};
    Tick now = 0;
    LevellingSession session;
    std::vector<std::int32_t> samples = std::vector<std::int32_t>(kFrames);
    const std::int32_t* pair[2] = {samples.data(), samples.data()};
};

// Loopback blocks are played at the master volume, s x v / 65536; a stereo
// mixer's come as they are played already. A block that came while the session
// was not ready is shown but neither measured nor decided.
TEST_F(Levelling, LoopbackBlocksAreScaledAndOnlyAReadySessionLevels) {
    struct Case {
        bool Open;
        bool Ready;
        std::uint32_t Volume;
        bool Loopback;
        std::int32_t Sample;
        std::int32_t Played;
    };
    const Case cases[] = {
        {true, true, 65535, true, 32767, 32766}, {true, true, 65535, true, -32768, -32767},
        {true, true, 32768, true, 1001, 500},    {true, true, 0, true, 32767, 0},
        {true, true, 0, false, 32767, 32767},    {false, false, 32768, true, 1000, 500},
        {true, false, 32768, true, 1000, 500},
    };
    for (const Case& c : cases) {
        LevellingSession fresh(
            volume, [this] { return now; }, GlideCycles::Driven);
        if (c.Open) {
            fresh.Open();
        }
        if (c.Ready) {
            fresh.Start();
        }
        SetVolume(c.Volume);
        const std::int32_t block[2] = {c.Sample, c.Sample};
        const std::int32_t* channels[2] = {&block[0], &block[1]};
        const LevelledBlock out =
            fresh.Deliver({.Count = 1, .Channels = channels, .Loopback = c.Loopback}, {});
        EXPECT_EQ(out.Played[0][0], c.Played) << c.Volume << " " << c.Sample;
        EXPECT_EQ(out.Played[1][0], c.Played) << c.Volume << " " << c.Sample;
        EXPECT_EQ(out.Levelled, c.Ready);
        EXPECT_EQ(out.Analysed, c.Ready);
    }
}

TEST_F(Levelling, AStoppedSessionLevelsAgainOnceResumed) {
    session.Open();
    session.Start();
    const CapturedBlock block{.Count = kFrames, .Channels = Sine(20000), .Loopback = true};
    ASSERT_TRUE(session.Deliver(block, {}).Levelled);
    ASSERT_FALSE(session.AiHistogram().IsEmpty());
    session.Stop();
    EXPECT_FALSE(session.Deliver(block, {}).Levelled);
    EXPECT_TRUE(session.AiHistogram().IsEmpty());
    session.Rebind();
    session.Resume();
    EXPECT_TRUE(session.Deliver(block, {}).Levelled);
    session.Close();
}

class LevellingOnItsThread : public Levelling {
protected:
    LevellingOnItsThread() : Levelling(GlideCycles::OwnThread) {}
};

// The volume thread glides on its own thread until the end; what Close gives back
// is what the device keeps, whatever the thread was doing.
TEST_F(LevellingOnItsThread, CloseStopsTheGlideBeforeGivingBackTheVolumeFound) {
    SetVolume(40000);
    session.Open();
    session.Start();
    const CapturedBlock loud{.Count = kFrames, .Channels = Sine(30000), .Loopback = false};
    for (int i = 0; i < 16; ++i) {
        session.Deliver(loud, {});
    }
    const int writes = device->writes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->writes == writes && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(device->writes, writes) << "the thread glides";
    device->muted = true;

    session.Close();
    EXPECT_EQ(session.GlideThread(), nullptr);
    const int given = device->writes;
    std::this_thread::sleep_for(
        std::chrono::milliseconds(4 * VolumeGlideThread::DefaultIntervalMs));
    EXPECT_EQ(device->writes, given);
    EXPECT_DOUBLE_EQ(device->level, 40000 / 65535.0);
    EXPECT_FALSE(device->muted);
}

} // namespace
} // namespace levora
