/*
 * Tests a loopback capture device against a fake loopback client, a spool folder inside a
 * temporary folder, and a clock that the tests move by hand. The fixture opens and starts the
 * device and records each block it delivers. Capture is driven by advancing the clock one block
 * period and calling the timer handler directly, so only the timer test waits on real time. The
 * cases cover block sizing, sample conversion, recording to WAV, losing the default output, open
 * and start failures, closes that run inside other calls, and resting while nothing plays.
 */
#include "platform/audio/LoopbackCaptureDevice.h"
#include "platform/recording/posix/PosixRecordingFolder.h"

#include "FakeLoopbackClient.h"
#include "FakeOutputActivity.h"
#include "QtTestApplication.h"
#include "TemporaryFolder.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace levora;
using levora::testing::FakeLoopbackLine;
using levora::testing::WatchOutputOf;

namespace {

// One block as the callback saw it: its frame count, the first left sample and the last right
// sample, so both ends of the conversion get checked.
struct Delivery {
    std::int32_t count = 0;
    std::int32_t firstLeft = 0;
    std::int32_t lastRight = 0;
};

class nsLoopbackAudioTest : public ::testing::Test {
protected:
    void SetUp() override { levora::testing::EnsureQtApplication(); }

    // Init must succeed before the callback is set and Start is called. Tests call this again
    // after Close to show that the device recovers.
    void StartCollecting() {
        ASSERT_TRUE(device_.Init()) << device_.GetErrorText();
        device_.SetOnBlock([this](CaptureDevice* sender, std::int32_t count, ChannelPair channels) {
            EXPECT_EQ(sender, &device_);
            // channels[1][count - 1] is the last frame of the right channel, so every delivery
            // must carry at least one frame.
            deliveries_.push_back({count, channels[0][0], channels[1][count - 1]});
        });
        ASSERT_TRUE(device_.Start()) << device_.GetErrorText();
    }
    // One capture event, a block period after the last delivery so nothing waits.
    void RunEvent() {
        *now_ += 125;
        device_.CaptureTimerTimer();
    }

    // The device gets this same line through Factory(), so tests can push packets, inject failures
    // and read the open, start and stop counts.
    std::shared_ptr<FakeLoopbackLine> line_ = std::make_shared<FakeLoopbackLine>();
    // Held in a shared atomic so the clock lambda given to the device reads whatever tick the test
    // last set, starting at 1000.
    std::shared_ptr<std::atomic<Tick>> now_ = std::make_shared<std::atomic<Tick>>(1000);
    const levora::testing::TemporaryFolder folder_;
    // Declared after line_, now_ and folder_ because members are built in declaration order and
    // the device uses all three.
    LoopbackCaptureDevice device_{line_->Factory(),
                                  std::make_shared<PosixRecordingFolder>(folder_.Path() + "/spool"),
                                  [now = now_] { return now->load(); }};
    std::vector<Delivery> deliveries_;
};

TEST_F(nsLoopbackAudioTest, GathersAnEighthSecondOfTheMixIntoOneBlock) {
    StartCollecting();
    EXPECT_EQ(device_.IsLoopback(), 1);
    // Thirteen packets of 480 stereo frames; only the last is full-scale negative, so lastRight
    // checks the final sample of the final packet.
    for (int i = 0; i < 13; ++i) {
        line_->PushFloat(480, i == 12 ? -1.0F : 0.5F);
    }
    RunEvent();
    // Twelve packets give 5760 frames, short of the 6000-frame block; the thirteenth raises that
    // to 6240, all of it delivered by one event.
    ASSERT_EQ(deliveries_.size(), 1U);
    // 12000 values make the block; the packet that passes it is taken whole.
    EXPECT_EQ(deliveries_[0].count, 6240);
    // 0.5 becomes 16384 and -1.0 becomes -32768 as 16-bit samples.
    EXPECT_EQ(deliveries_[0].firstLeft, 16384);
    EXPECT_EQ(deliveries_[0].lastRight, -32768);
    // Raw bytes are interleaved 16-bit stereo: 6240 frames times 4 bytes.
    EXPECT_EQ(device_.GetLatestRaw().size(), 6240U * 4);
    EXPECT_TRUE(device_.IsAlive());
}

TEST_F(nsLoopbackAudioTest, ARecordingHoldsTheMixInItsOwnRateAndChannels) {
    StartCollecting();
    ASSERT_TRUE(device_.StartRecording()) << device_.GetErrorText();
    for (int i = 0; i < 13; ++i) {
        line_->PushFloat(480, 0.5F);
    }
    RunEvent();
    ASSERT_TRUE(device_.StopRecording());
    const std::string file = folder_.Path() + "/take.wav";
    ASSERT_TRUE(device_.SaveRecording(file)) << device_.GetErrorText();

    const std::string bytes = levora::testing::ReadAll(file);
    const std::vector<std::uint8_t> raw = device_.GetLatestRaw();
    // A 46-byte header holding the line's 48000 Hz stereo mix format, followed by exactly the
    // block's raw bytes.
    EXPECT_EQ(bytes.substr(0, 46),
              WavHeader(Pcm16Format(48000, 2, 18), static_cast<std::uint32_t>(raw.size())));
    EXPECT_EQ(bytes.substr(46), levora::testing::AsString(raw));
}

TEST_F(nsLoopbackAudioTest, AFastMixFormatNeverOverfillsTheBlock) {
    // A 50000-frame packet at 384000 Hz is cut at kBlockCapacity, instead of being taken whole as
    // in the first test.
    line_->format = {384000, 2, 32};
    StartCollecting();
    line_->PushFloat(50000, 0.25F);
    RunEvent();
    ASSERT_EQ(deliveries_.size(), 1U);
    EXPECT_EQ(deliveries_[0].count, kBlockCapacity);
}

TEST_F(nsLoopbackAudioTest, SilenceOnTheSameOutputGivesASilentBlock) {
    StartCollecting();
    RunEvent();
    ASSERT_EQ(deliveries_.size(), 1U);
    // With no packets the event still delivers a full block: 6000 zero frames, an eighth of a
    // second at 48000 Hz.
    EXPECT_EQ(deliveries_[0].count, 6000);
    EXPECT_EQ(deliveries_[0].firstLeft, 0);
    EXPECT_TRUE(device_.IsAlive());
}

TEST_F(nsLoopbackAudioTest, AnotherDefaultOutputMakesTheDeviceNotAliveUntilTheNextInit) {
    StartCollecting();
    // The fake reports that its endpoint is no longer the default output, so the event stops the
    // device instead of delivering.
    line_->stillDefault = false;
    RunEvent();
    EXPECT_TRUE(deliveries_.empty());
    EXPECT_FALSE(device_.IsAlive());
    // The timer is off: the event does not come again by itself.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(device_.IsAlive());

    line_->stillDefault = true;
    // Recovery takes a Close and a fresh Init, which opens the client a second time.
    ASSERT_TRUE(device_.Close());
    StartCollecting();
    EXPECT_TRUE(device_.IsAlive());
    EXPECT_EQ(line_->opens, 2);
}

TEST_F(nsLoopbackAudioTest, ATwentyFourBitMixFormatFailsEveryEvent) {
    // Init accepts the 24-bit format; the event is what rejects it.
    line_->format = {48000, 2, 24};
    StartCollecting();
    RunEvent();
    EXPECT_FALSE(device_.IsAlive());
    EXPECT_TRUE(deliveries_.empty());
}

TEST_F(nsLoopbackAudioTest, AFailedInitNamesTheStepAndStartThenFailsWithoutAClient) {
    // Each open step that fails has its own error text; after each failed Init, Start fails as
    // well.
    const struct {
        LoopbackOpenFailure failure;
        const char* text;
    } cases[] = {
        {LoopbackOpenFailure::Server, "IMMDeviceEnumeratorの生成に失敗しました。"},
        {LoopbackOpenFailure::DefaultOutput,
         "既定のオーディオエンドポイントの取得に失敗しました。"},
        {LoopbackOpenFailure::Activate, "オーディオデバイスを作動させる事に失敗しました。"},
        {LoopbackOpenFailure::MixFormat, "ミックスフォーマットの取得に失敗しました。"},
        {LoopbackOpenFailure::Stream, "エンドポイントバッファーのサイズの取得失敗しました。"},
        {LoopbackOpenFailure::CaptureClient, "キャプチャークライアントの取得に失敗しました。"},
    };
    for (const auto& c : cases) {
        line_->failOpen = c.failure;
        EXPECT_FALSE(device_.Init());
        EXPECT_EQ(device_.GetErrorText(), c.text);
        EXPECT_FALSE(device_.Start());
        EXPECT_FALSE(device_.IsAlive()) << "the capture watch must retry";
    }
    // No failed Init ever got as far as starting the client.
    EXPECT_EQ(line_->starts, 0);

    line_->failOpen.reset();
    StartCollecting();
    EXPECT_TRUE(device_.IsAlive());
}

TEST_F(nsLoopbackAudioTest, StartingTwiceReleasesEverythingAndFails) {
    StartCollecting();
    // A second Start on a running device fails with the already-running text and also releases the
    // client and the alive state.
    EXPECT_FALSE(device_.Start());
    EXPECT_EQ(device_.GetErrorText(), "録音は実行中なので、新たに録音を実行する事は出来ません。");
    EXPECT_FALSE(line_->open);
    EXPECT_FALSE(device_.IsAlive());
    RunEvent();
    EXPECT_TRUE(deliveries_.empty());

    // What the capture watch then does.
    device_.Close();
    StartCollecting();
    EXPECT_TRUE(device_.IsAlive());
}

TEST_F(nsLoopbackAudioTest, AFailedClientStartIsReportedLikeARunningOne) {
    // When the client's own start fails, Start reports the same text as for a running device and
    // releases the client.
    line_->failStart = true;
    ASSERT_TRUE(device_.Init());
    EXPECT_FALSE(device_.Start());
    EXPECT_EQ(device_.GetErrorText(), "録音は実行中なので、新たに録音を実行する事は出来ません。");
    EXPECT_FALSE(line_->open);
}

TEST_F(nsLoopbackAudioTest, AFailedStopIsReportedButLaterStartsStillWork) {
    StartCollecting();
    line_->failStop = true;
    // Close returns false when the stop fails, yet the client is released anyway, so the next
    // start opens it again.
    EXPECT_FALSE(device_.Close());
    EXPECT_EQ(device_.GetErrorText(), "オーディオクライアントの停止に失敗しました。");
    EXPECT_FALSE(line_->open);

    line_->failStop = false;
    StartCollecting();
    EXPECT_TRUE(device_.Close());
}

TEST_F(nsLoopbackAudioTest, ClosingWhileAnEventWaitsEndsItQuietly) {
    StartCollecting();
    // Runs during the event's first idle wait.
    QTimer::singleShot(0, [this] { device_.Close(); });
    RunEvent();
    EXPECT_TRUE(deliveries_.empty());
    // A close is not a failure, so the device stays alive.
    EXPECT_TRUE(device_.IsAlive());
    EXPECT_FALSE(line_->open);
}

TEST_F(nsLoopbackAudioTest, ClosingFromInsideADeliveryIsSafe) {
    ASSERT_TRUE(device_.Init());
    device_.SetOnBlock([this](CaptureDevice* sender, std::int32_t count, ChannelPair) {
        deliveries_.push_back({count, 0, 0});
        sender->Close();
    });
    ASSERT_TRUE(device_.Start());
    // One 6240-frame packet passes the 6000-frame block, so exactly one delivery comes before the
    // close.
    line_->PushFloat(6240, 0.1F);
    RunEvent();
    EXPECT_EQ(deliveries_.size(), 1U);
    EXPECT_FALSE(line_->open);
    // Processes any events the close queued while the fixture still exists.
    QCoreApplication::processEvents();
}

TEST_F(nsLoopbackAudioTest, TheCaptureTimerDeliversOnItsOwn) {
    StartCollecting();
    line_->PushFloat(6240, 0.5F);
    QElapsedTimer waited;
    waited.start();
    // Real timer: polls in 10 ms waits, for at most 2000 ms.
    while (deliveries_.empty() && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    ASSERT_FALSE(deliveries_.empty());
    EXPECT_EQ(deliveries_[0].firstLeft, 16384);
}

} // namespace

TEST_F(nsLoopbackAudioTest, ADeviceClosedWhileItWaitsForSoundDeliversNothing) {
    StartCollecting();
    // The receiver ends capture from an event that runs during the wait.
    QTimer::singleShot(0, [this] { device_.Close(); });
    RunEvent();
    EXPECT_TRUE(deliveries_.empty());
    EXPECT_FALSE(line_->open);
}

TEST_F(nsLoopbackAudioTest, ACloseRunningWhileAnotherStopsTheClientLeavesOneClosedDevice) {
    StartCollecting();
    bool innerClosed = false;
    // The nested Close runs inside the outer Close's client stop; clearing onStop first keeps it
    // to one level.
    line_->onStop = [this, &innerClosed] {
        line_->onStop = nullptr;
        innerClosed = device_.Close();
    };
    EXPECT_TRUE(device_.Close());
    EXPECT_TRUE(innerClosed);
    // Two closes ran, but the client was stopped only once.
    EXPECT_EQ(line_->stops, 1);
    EXPECT_FALSE(line_->open);

    StartCollecting();
    for (int i = 0; i < 13; ++i) {
        line_->PushFloat(480, 0.5F);
    }
    RunEvent();
    EXPECT_EQ(deliveries_.size(), 1U);
}

// The loopback client is stopped (corked) while resting, and its events deliver
// nothing until something plays again.
TEST_F(nsLoopbackAudioTest, WhileNothingPlaysTheClientRestsUntilSomethingPlays) {
    const auto output = WatchOutputOf(device_, [] { return true; });
    StartCollecting();
    // Tells the device that nothing plays; processEvents hands that news to it before the event.
    ASSERT_TRUE(output->Tell(false));
    QCoreApplication::processEvents();
    RunEvent();
    ASSERT_EQ(deliveries_.size(), 1U) << "the silence is delivered first";
    EXPECT_TRUE(device_.IsResting());
    // Resting stops the client once, after the pending silence has been delivered.
    EXPECT_EQ(line_->stops, 1);

    // A resting event delivers nothing, yet the device is still alive.
    RunEvent();
    EXPECT_EQ(deliveries_.size(), 1U);
    EXPECT_TRUE(device_.IsAlive());

    ASSERT_TRUE(output->Tell(true));
    QCoreApplication::processEvents();
    // Sound again restarts the client, and one rested block is reported.
    EXPECT_EQ(line_->starts, 2);
    EXPECT_EQ(device_.TakeRestedBlocks(), 1);
    for (int i = 0; i < 13; ++i) {
        line_->PushFloat(480, 0.5F);
    }
    RunEvent();
    ASSERT_EQ(deliveries_.size(), 2U);
    EXPECT_EQ(deliveries_[1].firstLeft, 16384);
}
