#include "core/levelling/LevellingSession.h"

#include "core/volume/MemoryEndpointVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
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
            samples[i] =
                static_cast<std::int32_t>(amplitude * std::sin(2 * std::numbers::pi * 1000 * t));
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

// Capture rests in a pause once silent blocks change nothing more, and the block
// periods it rested are handed in with the next block: the session must then end
// up where the same silent blocks one by one would have left it.
TEST_F(Levelling, RestedBlocksCountAsTheSilentBlocksTheyStandFor) {
    struct Run {
        std::shared_ptr<MemoryPlaybackDevice> device = std::make_shared<MemoryPlaybackDevice>();
        MasterVolume volume{MemoryEndpointVolumeFactory(
            std::make_shared<std::shared_ptr<MemoryPlaybackDevice>>(device))};
        LevellingSession session{volume, [] { return Tick{0}; }, GlideCycles::Driven};
    };
    const std::vector<std::int32_t> zeros(kFrames, 0);
    const std::int32_t* silentPair[2] = {zeros.data(), zeros.data()};
    const CapturedBlock silent{.Count = kFrames, .Channels = silentPair};
    constexpr int kPauseBlocks = 200;
    for (const std::int32_t silentTime : {0, 1, 2, 9}) {
        LevellingSettings settings;
        settings.Decision.AiOn = true;
        settings.Decision.SilentAvgVolTime = silentTime;
        Run blockByBlock;
        Run resting;
        for (Run* run : {&blockByBlock, &resting}) {
            run->device->level = 0.5;
            run->session.Open();
            run->session.Start();
            for (int i = 0; i < 20; ++i) {
                run->session.Deliver({.Count = kFrames, .Channels = Sine(20000)}, settings);
            }
            EXPECT_FALSE(run->session.MayRest()) << silentTime;
        }
        for (int i = 0; i < kPauseBlocks; ++i) {
            blockByBlock.session.Deliver(silent, settings);
        }
        int heard = 0;
        while (!resting.session.MayRest() && heard < kPauseBlocks) {
            resting.session.Deliver(silent, settings);
            ++heard;
        }
        ASSERT_LT(heard, kPauseBlocks) << silentTime;
        // By then the volume is held and the learning cleared, where they apply.
        EXPECT_EQ(resting.session.GlideThread()->IsActive(), silentTime == 1) << silentTime;
        EXPECT_EQ(resting.session.AiHistogram().TotalCount() == 0, silentTime > 0) << silentTime;

        CapturedBlock loud{.Count = kFrames, .Channels = Sine(20000)};
        const LevelledBlock afterBlocks = blockByBlock.session.Deliver(loud, settings);
        loud.RestedBlocks = kPauseBlocks - heard;
        const LevelledBlock afterRest = resting.session.Deliver(loud, settings);
        EXPECT_EQ(afterRest.Decision.PushedTarget, afterBlocks.Decision.PushedTarget) << silentTime;
        EXPECT_EQ(afterRest.Decision.Proposal, afterBlocks.Decision.Proposal) << silentTime;
        EXPECT_EQ(resting.session.AiHistogram().TotalCount(),
                  blockByBlock.session.AiHistogram().TotalCount())
            << silentTime;
        EXPECT_FALSE(resting.session.MayRest());
        for (Run* run : {&blockByBlock, &resting}) {
            run->session.Close();
        }
    }
}

// The master volume after every block of a programme of quiet and loud passages
// (a tone whose loudness swells and falls), levelled with the glide's writes held
// back below `smallestStepDb`, on the driven clock.
std::vector<double> VolumePathDb(double smallestStepDb) {
    auto device = std::make_shared<MemoryPlaybackDevice>();
    MasterVolume volume(MemoryEndpointVolumeFactory(
        std::make_shared<std::shared_ptr<MemoryPlaybackDevice>>(device)));
    Tick now = 0;
    LevellingSession session(
        volume, [&now] { return now; }, GlideCycles::Driven);
    session.Open();
    session.GlideThread()->SetSmallestStepDb(smallestStepDb);
    session.Start();
    std::vector<std::int32_t> samples(kFrames);
    const std::int32_t* pair[2] = {samples.data(), samples.data()};
    const double passages[] = {1500, 30000, 6000, 25000, 800, 12000};
    constexpr int kBlocksPerPassage = 40;
    std::vector<double> path;
    std::size_t frame = 0;
    for (const double amplitude : passages) {
        for (int block = 0; block < kBlocksPerPassage; ++block) {
            for (int cycle = 0; cycle < 5; ++cycle) {
                session.RunGlideCycle();
                now += VolumeGlideThread::DefaultIntervalMs;
            }
            for (std::int32_t& sample : samples) {
                const double t = static_cast<double>(frame++) / 48000.0;
                const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 0.4 * t);
                sample = static_cast<std::int32_t>(amplitude * swell *
                                                   std::sin(2 * std::numbers::pi * 700 * t));
            }
            session.Deliver({.Count = kFrames, .Channels = pair, .Loopback = false}, {});
            std::uint32_t units = 0;
            volume.GetVolume(units);
            path.push_back(20.0 * std::log10(std::max(units, 1U) / 65535.0));
        }
    }
    session.Close();
    return path;
}

// Holding back the inaudible steps (and sleeping once arrived) leaves the volume
// within the smallest step of the path that writes every change, at every block,
// for the same targets (blocks as a stereo mixer hears them, so the decisions do
// not depend on the path).
TEST(LevellingPath, HeldBackStepsStayWithinTheSmallestStepOfWritingEveryChange) {
    const std::vector<double> every = VolumePathDb(0.0);
    const std::vector<double> held = VolumePathDb(VolumeGlideThread::SmallestStepDb);
    ASSERT_EQ(held.size(), every.size());
    double largest = 0.0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        largest = std::max(largest, std::abs(held[i] - every[i]));
        EXPECT_LT(std::abs(held[i] - every[i]), VolumeGlideThread::SmallestStepDb) << "block " << i;
    }
    // The programme moves the volume a long way, both ways, and steps are held back.
    const auto [low, high] = std::minmax_element(every.begin(), every.end());
    EXPECT_GT(*high - *low, 10.0);
    EXPECT_GT(largest, 0.0);
}

// A program left alone holds the volume just as volume control off does: no
// target reaches the volume thread, which stops gliding, until the hold ends.
TEST_F(Levelling, AHoldDecidesAsVolumeControlOff) {
    struct Case {
        bool VolumeControlOn;
        bool Held;
        bool Levels;
    };
    const Case cases[] = {
        {true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    session.Open();
    session.Start();
    const CapturedBlock loud{.Count = kFrames, .Channels = Sine(30000), .Loopback = true};
    for (const Case& c : cases) {
        LevellingSettings settings;
        settings.Decision.VolumeControlOn = c.VolumeControlOn;
        settings.Held = c.Held;
        const LevelledBlock out = session.Deliver(loud, settings);
        EXPECT_EQ(out.Decision.PushedTarget.has_value(), c.Levels) << c.VolumeControlOn << c.Held;
        EXPECT_EQ(session.GlideThread()->IsActive(), c.Levels) << c.VolumeControlOn << c.Held;
    }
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
