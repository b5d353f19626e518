/*
 * Tests GatherBlock, which pulls packets from a host's source and converts them to 16-bit values
 * until a block is full, and LoopbackPacketQueue, which cuts pushed audio into packets of one
 * size. FlakySource wraps a real queue and can fail its size, get or release calls, or flag one
 * packet as silent or as following a gap. Host hands out that source, counts device checks and
 * idle waits, and runs a callback on each wait so that packets can arrive mid-gathering. The
 * fixture gathers 12000 values of 48 kHz float stereo. The default-output check and the failure
 * texts are tested as well.
 */
#include "core/audio/LoopbackGather.h"
#include "core/audio/LoopbackPacketQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace levora;

namespace {

constexpr LoopbackFormat kStereoFloat{48000, 2, 32};
// One frame is two 4-byte floats.
constexpr std::int32_t kFrameBytes = 8;

// Float stereo frames, every sample `value`.
std::vector<std::uint8_t> Frames(std::int32_t frames, float value) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2, value);
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// A queue of 480-frame packets that can be made to fail one kind of call, or to
// flag one packet as silent or as following a gap.
class FlakySource : public LoopbackPacketSource {
public:
    // 480 frames is 10 ms at 48000 Hz. The third argument bounds the frames the queue holds, as
    // the drop test shows.
    LoopbackPacketQueue queue{kFrameBytes, 480, 48000};
    bool failSize = false;
    bool failGet = false;
    bool failRelease = false;
    bool failEmptyRelease = false;
    int silentPacket = -1;
    int discontinuousPacket = -1;

    void Push(std::int32_t frames, float value) {
        const auto bytes = Frames(frames, value);
        queue.Push(bytes.data(), bytes.size());
    }
    bool GetNextPacketSize(std::int32_t& frames) override {
        return !failSize && queue.GetNextPacketSize(frames);
    }
    bool GetBuffer(LoopbackPacket& packet) override {
        if (failGet || !queue.GetBuffer(packet)) {
            return false;
        }
        // Only packets that hold frames get flags and advance the count, so empty polls do not
        // change which packet is marked.
        if (packet.Frames > 0) {
            packet.Silent = packets_ == silentPacket;
            packet.Discontinuity = packets_ == discontinuousPacket;
            ++packets_;
        }
        return true;
    }
    bool ReleaseBuffer(std::int32_t frames) override {
        // failEmptyRelease fails only releases of 0 frames, the ones that give back an empty
        // packet.
        if (failRelease || (frames == 0 && failEmptyRelease)) {
            return false;
        }
        return queue.ReleaseBuffer(frames);
    }

private:
    int packets_ = 0;
};

class Host : public LoopbackGatherHost {
public:
    FlakySource source;
    bool open = true;
    bool stillDefault = true;
    int deviceChecks = 0;
    int idleWaits = 0;
    std::function<void(int)> onIdle;

    // Closing makes Source return null, which GatherBlock reports as Closed.
    LoopbackPacketSource* Source() override { return open ? &source : nullptr; }
    bool DeviceCheck() override {
        ++deviceChecks;
        return stillDefault;
    }
    void IdleWait() override {
        ++idleWaits;
        if (onIdle) {
            onIdle(idleWaits);
        }
    }
};

class LoopbackGatherTest : public ::testing::Test {
protected:
    GatherResult Gather(LoopbackFormat format = kStereoFloat) {
        return GatherBlock(host_, format, SamplesPerBlock, values_);
    }

    static constexpr std::int32_t SamplesPerBlock = 12000;
    Host host_;
    std::vector<std::int16_t> values_;
};

TEST_F(LoopbackGatherTest, GathersWholePacketsUntilABlockIsFullOvershootIncluded) {
    for (int i = 0; i < 13; ++i) {
        host_.source.Push(480, 0.5F);
    }
    ASSERT_EQ(Gather(), GatherResult::Complete);
    // 12 packets of 10 ms hold 11520 values, so a 13th is taken whole.
    EXPECT_EQ(values_.size(), 12480U);
    // A value of 0.5 scales to 16384, half of 32768.
    EXPECT_EQ(values_.front(), 16384);
    EXPECT_EQ(host_.deviceChecks, 0);
}

TEST_F(LoopbackGatherTest, WaitsForPacketsThatArriveWhileIdle) {
    // Each wait adds 2400 frames, 4800 values. Two waits give 9600 and three give 14400, which
    // fills the block. A value of 0.25 scales to 8192.
    host_.onIdle = [this](int) { host_.source.Push(2400, 0.25F); };
    ASSERT_EQ(Gather(), GatherResult::Complete);
    // One more wait follows the packets that filled the block.
    EXPECT_EQ(values_.size(), 14400U);
    EXPECT_EQ(host_.idleWaits, 4);
    EXPECT_EQ(values_.back(), 8192);
}

TEST_F(LoopbackGatherTest, SilentPacketsGiveZerosAndAPacketAfterAGapNothing) {
    host_.source.silentPacket = 0;        // its data is not read
    host_.source.discontinuousPacket = 1; // dropped whole
    host_.source.Push(480, 0.5F);
    host_.source.Push(480, 0.75F);
    host_.source.Push(12 * 480, -0.5F);
    ASSERT_EQ(Gather(), GatherResult::Complete);
    // Packet 0 gives 960 zeros, and packet 1 is skipped. The 12 packets of -0.5 then give 11520
    // values, 12480 in all, starting at index 960.
    ASSERT_EQ(values_.size(), 12480U);
    EXPECT_EQ(values_[959], 0);
    EXPECT_EQ(values_[960], -16384);
    EXPECT_EQ(values_.back(), -16384);
}

TEST_F(LoopbackGatherTest, NothingPlayingGivesASilentBlockAfterSevenEmptyPolls) {
    // After the one packet, the empty polls run out, one device check passes, and the block comes
    // back as 12000 zeros.
    host_.source.Push(480, 0.5F); // gathered, then discarded for the silent block
    ASSERT_EQ(Gather(), GatherResult::Silence);
    EXPECT_EQ(host_.deviceChecks, 1);
    EXPECT_EQ(host_.idleWaits, kIdlePollsBeforeDeviceCheck);
    EXPECT_EQ(values_, std::vector<std::int16_t>(12000, 0));
}

TEST_F(LoopbackGatherTest, APacketResetsTheEmptyPollCount) {
    // The packet pushed on wait 5 restarts the empty-poll count, so seven more waits follow before
    // the single device check.
    host_.onIdle = [this](int wait) {
        if (wait == 5) {
            host_.source.Push(480, 0.5F);
        }
    };
    ASSERT_EQ(Gather(), GatherResult::Silence);
    EXPECT_EQ(host_.idleWaits, 5 + kIdlePollsBeforeDeviceCheck);
    EXPECT_EQ(host_.deviceChecks, 1);
}

TEST_F(LoopbackGatherTest, FailuresEndTheGathering) {
    struct Case {
        const char* what;
        std::function<void(Host&)> arrange;
        GatherResult result;
    };
    const Case cases[] = {
        {"another default output", [](Host& h) { h.stillDefault = false; }, GatherResult::Failed},
        {"size query", [](Host& h) { h.source.failSize = true; }, GatherResult::Failed},
        {"get buffer",
         [](Host& h) {
             h.source.Push(480, 0.1F);
             h.source.failGet = true;
         },
         GatherResult::Failed},
        {"release",
         [](Host& h) {
             h.source.Push(480, 0.1F);
             h.source.failRelease = true;
         },
         GatherResult::Failed},
        {"release of the silent block", [](Host& h) { h.source.failEmptyRelease = true; },
         GatherResult::Failed},
        {"closed while idle", [](Host& h) { h.onIdle = [&h](int) { h.open = false; }; },
         GatherResult::Closed},
    };
    // Each case starts from a fresh Host, so one case's failure flags never reach another. With
    // nothing queued, the empty release is reached on the way to a silent block, and its failure
    // gives Failed.
    for (const Case& c : cases) {
        Host host;
        c.arrange(host);
        std::vector<std::int16_t> values;
        EXPECT_EQ(GatherBlock(host, kStereoFloat, SamplesPerBlock, values), c.result) << c.what;
    }
}

// The 24-bit format is rejected before any device check, whether data is waiting or not.
TEST_F(LoopbackGatherTest, ATwentyFourBitMixFormatFailsEveryGatheringEvenInSilence) {
    const LoopbackFormat format{48000, 2, 24};
    EXPECT_EQ(Gather(format), GatherResult::Failed);
    host_.source.Push(100, 0.5F);
    EXPECT_EQ(Gather(format), GatherResult::Failed);
    EXPECT_EQ(host_.deviceChecks, 0);
}

TEST(LoopbackPacketQueue, CutsTheSoundIntoPacketsOfOneSize) {
    LoopbackPacketQueue queue(kFrameBytes, 400, 2000);
    std::int32_t frames = -1;
    // 300 frames do not yet make a 400-frame packet, so the size reads 0. The 500 frames that
    // follow complete two packets, and the null push of 400 frames becomes a silent third packet.
    auto bytes = Frames(300, 0.25F);
    queue.Push(bytes.data(), bytes.size());
    ASSERT_TRUE(queue.GetNextPacketSize(frames));
    EXPECT_EQ(frames, 0); // not yet a whole packet
    bytes = Frames(500, 0.5F);
    queue.Push(bytes.data(), bytes.size());
    queue.Push(nullptr, 400 * kFrameBytes);

    LoopbackPacket packet;
    std::vector<float> first(800);
    ASSERT_TRUE(queue.GetBuffer(packet));
    ASSERT_EQ(packet.Frames, 400);
    // Float 599 is the right sample of frame 299, still 0.25; float 600 begins frame 300, the
    // first of the 0.5 frames.
    std::memcpy(first.data(), packet.Data, first.size() * sizeof(float));
    EXPECT_EQ(first[599], 0.25F);
    EXPECT_EQ(first[600], 0.5F);
    EXPECT_FALSE(packet.Silent);
    // A partial release is refused. Releasing 0 hands the packet back, so the next GetBuffer
    // returns the same packet.
    EXPECT_FALSE(queue.ReleaseBuffer(399));
    ASSERT_TRUE(queue.ReleaseBuffer(0)); // given back untaken
    ASSERT_TRUE(queue.GetBuffer(packet));
    ASSERT_TRUE(queue.ReleaseBuffer(400));
    ASSERT_TRUE(queue.GetBuffer(packet));
    EXPECT_FALSE(packet.Silent);
    ASSERT_TRUE(queue.ReleaseBuffer(400));
    ASSERT_TRUE(queue.GetBuffer(packet));
    EXPECT_TRUE(packet.Silent);
    ASSERT_TRUE(queue.ReleaseBuffer(400));
    // Once the queue is empty, GetBuffer still succeeds with 0 frames, and releasing 0 succeeds
    // too.
    ASSERT_TRUE(queue.GetBuffer(packet));
    EXPECT_EQ(packet.Frames, 0);
    EXPECT_TRUE(queue.ReleaseBuffer(0));
}

TEST(LoopbackPacketQueue, DropsTheOldestSoundWhenTheConsumerFallsBehind) {
    // 1600 frames pushed into a limit of 1000 leaves packets 3 and 4; only the first packet after
    // the drop carries the flag.
    LoopbackPacketQueue queue(kFrameBytes, 400, 1000);
    for (int i = 1; i <= 4; ++i) {
        const auto bytes = Frames(400, static_cast<float>(i) / 8.0F);
        queue.Push(bytes.data(), bytes.size());
    }
    LoopbackPacket packet;
    ASSERT_TRUE(queue.GetBuffer(packet));
    // Packets 1 and 2 were dropped; 3 follows the gap.
    EXPECT_TRUE(packet.Discontinuity);
    float sample = 0.0F;
    std::memcpy(&sample, packet.Data, sizeof(sample));
    EXPECT_EQ(sample, 3.0F / 8.0F);
    ASSERT_TRUE(queue.ReleaseBuffer(400));
    ASSERT_TRUE(queue.GetBuffer(packet));
    EXPECT_FALSE(packet.Discontinuity);
}

// The consumer is woken once per block that comes to wait, not for every packet
// pushed while one waits already.
TEST(LoopbackPacketQueue, WakesWhenTheWaitingSoundReachesABlock) {
    // The callback fires when the waiting frames reach 800. A push to 1200 does not fire it again,
    // and after two packets are taken, 400 are left, so the next push to 800 fires it a second
    // time.
    LoopbackPacketQueue queue(kFrameBytes, 400, 2000);
    int wakes = 0;
    queue.WakeWhenWaiting(800, [&wakes] { ++wakes; });
    const auto packet = Frames(400, 0.5F);
    queue.Push(packet.data(), packet.size());
    EXPECT_EQ(wakes, 0);
    EXPECT_EQ(queue.WaitingFrames(), 400);
    queue.Push(packet.data(), packet.size());
    EXPECT_EQ(wakes, 1);
    queue.Push(packet.data(), packet.size());
    EXPECT_EQ(wakes, 1) << "a block waits already";

    LoopbackPacket taken;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(queue.GetBuffer(taken));
        ASSERT_TRUE(queue.ReleaseBuffer(taken.Frames));
    }
    EXPECT_EQ(queue.WaitingFrames(), 400);
    queue.Push(packet.data(), packet.size());
    EXPECT_EQ(wakes, 2);
}

TEST(IsStillDefaultOutput, OnlyTheSameExistingOutputPasses) {
    // The saved name must equal the current one and the device must exist. Two empty names fail
    // even though they are equal.
    EXPECT_TRUE(IsStillDefaultOutput("speakers", "speakers", true));
    EXPECT_FALSE(IsStillDefaultOutput("speakers", "headphones", true));
    EXPECT_FALSE(IsStillDefaultOutput("speakers", "speakers", false));
    EXPECT_FALSE(IsStillDefaultOutput("", "", true));
}

// The exact text is checked for each open-failure step.
TEST(LoopbackFailureText, NamesEveryStep) {
    EXPECT_EQ(LoopbackFailureText(LoopbackOpenFailure::Server),
              "IMMDeviceEnumeratorの生成に失敗しました。");
    EXPECT_EQ(LoopbackFailureText(LoopbackOpenFailure::Stream),
              "エンドポイントバッファーのサイズの取得失敗しました。");
    EXPECT_EQ(LoopbackFailureText(LoopbackOpenFailure::CaptureClient),
              "キャプチャークライアントの取得に失敗しました。");
}

} // namespace
