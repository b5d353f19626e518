/*
 * Tests the capture device against a fake capture line, a shared tick counter that the test moves
 * forward by hand, and a spool folder for recordings. A block completed on the line becomes the
 * device's latest raw bytes. DeliverBlock turns the newest undelivered block into whole stereo
 * frames and passes them, as two int32 channel arrays, to the callback set after Init. The tests
 * also cover liveness against the clock, Close waiting for the line to acknowledge, recording the
 * delivered blocks into a WAV file, and resting while the watched output plays nothing.
 */
#include "platform/audio/CaptureDevice.h"
#include "platform/recording/posix/PosixRecordingFolder.h"

#include "FakeCaptureStream.h"
#include "FakeOutputActivity.h"
#include "TemporaryFolder.h"
#include "QtTestApplication.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace levora;
using levora::testing::AsString;
using levora::testing::FakeCaptureLine;
using levora::testing::WatchOutputOf;
using levora::testing::FilesIn;
using levora::testing::ReadAll;
using levora::testing::TemporaryFolder;

namespace {

// Copies of one callback's arguments, so the samples can be checked after the callback has
// returned.
struct Delivery {
    CaptureDevice* sender = nullptr;
    std::int32_t count = 0;
    std::vector<std::int32_t> left;
    std::vector<std::int32_t> right;
};

// Interleaved 16-bit stereo bytes whose frame i holds left(i), right(i).
template <typename Left, typename Right>
std::vector<std::uint8_t> Interleaved(std::int32_t bytes, Left left, Right right) {
    // Bytes come in pairs: byte offset i belongs to frame i / 4, is a left sample when i % 4 == 0
    // and a right one otherwise, and is written low byte first. With 22050 bytes there are 5512
    // whole frames in 22048 bytes, and the last two bytes hold only the left sample of frame 5512.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
    for (std::int32_t i = 0; i + 1 < bytes; i += 2) {
        const std::int32_t frame = i / 4;
        const auto sample = static_cast<std::uint16_t>(
            static_cast<std::int16_t>(i % 4 == 0 ? left(frame) : right(frame)));
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sample & 0xFF);
        out[static_cast<std::size_t>(i + 1)] = static_cast<std::uint8_t>(sample >> 8);
    }
    return out;
}

std::vector<std::uint8_t> Constant(std::int32_t bytes, std::int32_t value) {
    // Right is always the negative of left, so a block stitched from two different blocks shows up
    // as a mismatch.
    return Interleaved(
        bytes, [value](std::int32_t) { return value; }, [value](std::int32_t) { return -value; });
}

class nsAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { levora::testing::EnsureQtApplication(); }

    // Init, SetOnBlock and Start, as the main window does.
    void StartCollecting() {
        ASSERT_TRUE(device_.Init());
        device_.SetOnBlock([this](CaptureDevice* sender, std::int32_t count, ChannelPair channels) {
            Delivery d;
            d.sender = sender;
            d.count = count;
            // Exactly count samples are copied from each channel.
            d.left.assign(channels[0], channels[0] + count);
            d.right.assign(channels[1], channels[1] + count);
            deliveries_.push_back(std::move(d));
        });
        ASSERT_TRUE(device_.Start());
    }

    std::shared_ptr<FakeCaptureLine> line_ = std::make_shared<FakeCaptureLine>();
    std::shared_ptr<std::atomic<Tick>> now_ = std::make_shared<std::atomic<Tick>>(1000);
    const TemporaryFolder spool_;
    // Declared after line_, now_ and spool_, because its initializer uses them. The clock lambda
    // keeps its own share of now_.
    CaptureDevice device_{line_->Factory(), std::make_shared<PosixRecordingFolder>(spool_.Path()),
                          [now = now_] { return now->load(); }};
    std::vector<Delivery> deliveries_;
};

TEST_F(nsAudioDeviceTest, AFullBufferBecomesOneBlockOfWholeFrames) {
    StartCollecting();
    // 22050 bytes is 5512.5 frames, so a full buffer ends in a half frame.
    EXPECT_EQ(line_->BufferBytes(), 22050);
    EXPECT_EQ(device_.IsLoopback(), 0);
    // Frame 1's left sample is -32768, the int16 minimum, which checks sign extension. The right
    // samples are -i-1, so no right sample equals its left sample.
    ASSERT_TRUE(line_->Complete(Interleaved(
        22050, [](std::int32_t i) { return i == 1 ? -32768 : i; },
        [](std::int32_t i) { return -i - 1; })));
    device_.DeliverBlock();

    ASSERT_EQ(deliveries_.size(), 1U);
    const Delivery& d = deliveries_[0];
    EXPECT_EQ(d.sender, &device_);
    // The trailing half frame is dropped from the count: 22050 / 4 = 5512.
    EXPECT_EQ(d.count, 5512);
    EXPECT_EQ(d.left[0], 0);
    EXPECT_EQ(d.left[1], -32768);
    EXPECT_EQ(d.left[5511], 5511);
    EXPECT_EQ(d.right[0], -1);
    EXPECT_EQ(d.right[5511], -5512);
    // The raw copy keeps all 22050 bytes, including the half frame.
    EXPECT_EQ(device_.GetLatestRaw().size(), 22050U);
}

TEST_F(nsAudioDeviceTest, AnEmptyBufferIsDeliveredAsABlockOfNoFrames) {
    StartCollecting();
    ASSERT_TRUE(line_->Complete(Constant(22050, 100)));
    device_.DeliverBlock();
    ASSERT_TRUE(line_->Complete({}));
    device_.DeliverBlock();

    ASSERT_EQ(deliveries_.size(), 2U);
    // An empty completion still counts as a block: it is delivered with zero frames and replaces
    // the earlier raw bytes.
    EXPECT_EQ(deliveries_[1].count, 0);
    EXPECT_TRUE(device_.GetLatestRaw().empty());
}

TEST_F(nsAudioDeviceTest, OnlyTheNewestOfTwoBlocksIsDeliveredAndOnlyOnce) {
    StartCollecting();
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    ASSERT_TRUE(line_->Complete(Constant(800, 2)));
    device_.DeliverBlock();
    // Only the 800-byte block (200 frames) is delivered. The second DeliverBlock finds nothing new
    // and calls nothing.
    device_.DeliverBlock();

    ASSERT_EQ(deliveries_.size(), 1U);
    EXPECT_EQ(deliveries_[0].count, 200);
    EXPECT_EQ(deliveries_[0].left[0], 2);
    EXPECT_EQ(deliveries_[0].right[199], -2);
}

TEST_F(nsAudioDeviceTest, ACompletedBufferIsDeliveredOnTheMainThread) {
    StartCollecting();
    // Completing on another thread leads to a delivery through the Qt event loop, so the loop
    // below pumps events for up to 2 s.
    std::thread([this] { line_->Complete(Constant(400, 3)); }).join();
    QElapsedTimer waited;
    waited.start();
    while (deliveries_.empty() && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_EQ(deliveries_.size(), 1U);
    EXPECT_EQ(deliveries_[0].left[0], 3);
}

// Blocks completed on another thread while the main thread delivers: every
// delivered block must be one whole block, never a mixture of two.
TEST_F(nsAudioDeviceTest, DeliveredBlocksAreNeverTorn) {
    StartCollecting();
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (std::int32_t k = 1; k <= 300; ++k) {
            line_->Complete(Constant(22050, k));
        }
        done = true;
    });
    while (!done) {
        device_.DeliverBlock();
    }
    producer.join();
    // One last delivery after the join makes sure the final block, 300, is the one seen last.
    device_.DeliverBlock();

    ASSERT_FALSE(deliveries_.empty());
    for (const Delivery& d : deliveries_) {
        ASSERT_EQ(d.count, 5512);
        for (std::int32_t i = 0; i < d.count; ++i) {
            ASSERT_EQ(d.left[static_cast<std::size_t>(i)], d.left[0]);
            ASSERT_EQ(d.right[static_cast<std::size_t>(i)], -d.left[0]);
        }
    }
    EXPECT_EQ(deliveries_.back().left[0], 300);
}

TEST_F(nsAudioDeviceTest, InitForgetsANotificationSetBeforeIt) {
    device_.SetOnBlock(
        [this](CaptureDevice*, std::int32_t, ChannelPair) { deliveries_.emplace_back(); });
    ASSERT_TRUE(device_.Init());
    ASSERT_TRUE(device_.Start());
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    device_.DeliverBlock();
    EXPECT_TRUE(deliveries_.empty());
}

TEST_F(nsAudioDeviceTest, AliveWhileBuffersArriveWithinFourBlockPeriods) {
    StartCollecting();
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    // The buffer arrives at tick 1000. Exactly 500 ticks later the device still counts as alive,
    // and 501 ticks later it does not.
    EXPECT_TRUE(device_.IsAlive());
    *now_ += 500;
    EXPECT_TRUE(device_.IsAlive());
    *now_ += 1;
    EXPECT_FALSE(device_.IsAlive());
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    EXPECT_TRUE(device_.IsAlive());
}

// The sound server may take a while to deliver the first buffer of a new
// stream; a restart then would only re-read the start mute for nothing.
TEST_F(nsAudioDeviceTest, BeforeItsFirstBufferAStartedDeviceHasTwoSecondsOfGrace) {
    StartCollecting();
    *now_ += 2000;
    EXPECT_TRUE(device_.IsAlive());
    *now_ += 1;
    EXPECT_FALSE(device_.IsAlive());

    // A restart grants the grace again; a first buffer ends it.
    ASSERT_TRUE(device_.Close());
    StartCollecting();
    *now_ += 1500;
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    *now_ += 501;
    EXPECT_FALSE(device_.IsAlive());

    // A device that failed to start has no grace.
    ASSERT_TRUE(device_.Close());
    // A failed Start must not leave a grace period that makes the device look alive.
    line_->failOpen = true;
    ASSERT_TRUE(device_.Init());
    EXPECT_FALSE(device_.Start());
    EXPECT_FALSE(device_.IsAlive());
}

TEST_F(nsAudioDeviceTest, CloseGivesUpWaitingWhenNoBufferAcknowledges) {
    StartCollecting();
    const auto started = std::chrono::steady_clock::now();
    // No buffer ever acknowledges, so Close returns true only after waiting it out.
    EXPECT_TRUE(device_.Close());
    const auto waited = std::chrono::steady_clock::now() - started;

    // Sixteen rounds of 10 ms were waited out, then the stream was stopped.
    EXPECT_GE(waited, std::chrono::milliseconds(160));
    EXPECT_FALSE(line_->IsOpen());
    // Once the line is stopped, it refuses later completions.
    EXPECT_FALSE(line_->Complete(Constant(400, 1)));
}

TEST_F(nsAudioDeviceTest, ABufferArrivingDuringCloseIsOnlyAcknowledged) {
    StartCollecting();
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    std::thread late([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // This block arrives about 20 ms into Close's wait. It ends the wait, but it is neither
        // stored nor delivered.
        line_->Complete(Constant(800, 2));
    });
    EXPECT_TRUE(device_.Close());
    late.join();
    EXPECT_EQ(device_.GetLatestRaw().size(), 400U);
    device_.DeliverBlock();
    // Not even the 400-byte block completed before Close is delivered once the device has closed.
    EXPECT_TRUE(deliveries_.empty());
}

TEST_F(nsAudioDeviceTest, AFailedStartReportsWhyAndALaterStartRetries) {
    line_->failOpen = true;
    ASSERT_TRUE(device_.Init());
    EXPECT_FALSE(device_.Start());
    EXPECT_FALSE(device_.GetErrorText().empty());
    EXPECT_FALSE(line_->IsOpen());

    line_->failOpen = false;
    // The retry works without a new Init.
    EXPECT_TRUE(device_.Start());
    EXPECT_TRUE(line_->IsOpen());
}

TEST_F(nsAudioDeviceTest, StartBeforeInitFails) {
    EXPECT_FALSE(device_.Start());
    // Start before Init never opens the line at all.
    EXPECT_EQ(line_->Opens(), 0);
}

TEST_F(nsAudioDeviceTest, RestartAfterCloseCapturesAgain) {
    StartCollecting();
    ASSERT_TRUE(device_.Close());
    StartCollecting();
    ASSERT_TRUE(line_->Complete(Constant(400, 4)));
    device_.DeliverBlock();
    ASSERT_EQ(deliveries_.size(), 1U);
    // Opens counts both Starts, so the restart opened the line again.
    EXPECT_EQ(line_->Opens(), 2);
}

TEST_F(nsAudioDeviceTest, RecordingHoldsTheBlocksBetweenStartAndStopAsDelivered) {
    const TemporaryFolder saved;
    StartCollecting();
    // This block arrives before StartRecording, so it is not in the file.
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    ASSERT_TRUE(device_.StartRecording()) << device_.GetErrorText();
    ASSERT_TRUE(line_->Complete(Constant(400, 2)));
    // The empty block adds no bytes. The 22050-byte block goes in whole, half frame included.
    ASSERT_TRUE(line_->Complete({}));
    ASSERT_TRUE(line_->Complete(Constant(22050, 3)));
    ASSERT_TRUE(device_.StopRecording());
    // This block comes after StopRecording and is not recorded.
    ASSERT_TRUE(line_->Complete(Constant(400, 4)));

    const std::string file = saved.Path() + "/take.wav";
    ASSERT_TRUE(device_.SaveRecording(file)) << device_.GetErrorText();
    const std::string bytes = ReadAll(file);
    // 46 header bytes, then 400 + 22050 = 22450 data bytes, the size the header declares.
    ASSERT_EQ(bytes.size(), 46U + 400 + 22050);
    EXPECT_EQ(bytes.substr(0, 46), WavHeader(Pcm16Format(44100, 2, 18), 22450));
    EXPECT_EQ(bytes.substr(46, 400), AsString(Constant(400, 2)));
    EXPECT_EQ(bytes.substr(446, 22050), AsString(Constant(22050, 3)));

    // A restart ends the recording but keeps it saveable; the next start drops it.
    ASSERT_TRUE(device_.StartRecording());
    ASSERT_TRUE(line_->Complete(Constant(400, 5)));
    ASSERT_TRUE(device_.Close());
    StartCollecting();
    ASSERT_TRUE(line_->Complete(Constant(400, 6)));
    ASSERT_TRUE(device_.SaveRecording(file)) << device_.GetErrorText();
    // Only block 5 was recorded. Close ended the recording, and block 6, which came after the
    // restart, is not in it.
    EXPECT_EQ(ReadAll(file).substr(46), AsString(Constant(400, 5)));
    EXPECT_EQ(FilesIn(spool_.Path()), 1U);
    ASSERT_TRUE(device_.StartRecording());
    // The spool still holds one file after the new StartRecording.
    EXPECT_EQ(FilesIn(spool_.Path()), 1U);
    ASSERT_TRUE(device_.ClearRecording());
    EXPECT_EQ(FilesIn(spool_.Path()), 0U);
    // ClearRecording deletes the spool file, so there is nothing left to save.
    EXPECT_FALSE(device_.SaveRecording(file));
}

TEST_F(nsAudioDeviceTest, ARecordingThatCannotBeSpooledFailsToStart) {
    // No folder can be created under /proc, so the recording cannot be spooled. This device reads
    // the real clock through SystemTick.
    CaptureDevice device(line_->Factory(),
                         std::make_shared<PosixRecordingFolder>("/proc/levora-recordings"),
                         SystemTick);
    ASSERT_TRUE(device.Init());
    ASSERT_TRUE(device.Start());
    EXPECT_FALSE(device.StartRecording());
    EXPECT_NE(device.GetErrorText(), "");
}

TEST_F(nsAudioDeviceTest, ClosingFromInsideADeliveryIsSafe) {
    ASSERT_TRUE(device_.Init());
    device_.SetOnBlock([this](CaptureDevice* sender, std::int32_t, ChannelPair) {
        deliveries_.emplace_back();
        // The callback closes the device while DeliverBlock is still running.
        sender->Close();
    });
    ASSERT_TRUE(device_.Start());
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    device_.DeliverBlock();
    EXPECT_EQ(deliveries_.size(), 1U);
    EXPECT_FALSE(line_->IsOpen());
    // Runs whatever was posted during that delivery, so the test covers those events too.
    QCoreApplication::processEvents();
}

// The restart timer may fire while the menu's restart waits in Close: the inner
// Close must not leave the outer one holding a stream that is gone.
TEST_F(nsAudioDeviceTest, ACloseRunningWhileAnotherWaitsLeavesOneClosedDevice) {
    StartCollecting();
    bool innerClosed = false;
    // A zero-delay timer fires only when an event loop runs. It can therefore only run inside the
    // outer Close's wait, which must process events for innerClosed to become true.
    QTimer::singleShot(0, [this, &innerClosed] { innerClosed = device_.Close(); });
    EXPECT_TRUE(device_.Close());
    EXPECT_TRUE(innerClosed);
    EXPECT_FALSE(line_->IsOpen());

    StartCollecting();
    // The second Start must open the line afresh, and blocks must flow again.
    EXPECT_EQ(line_->Opens(), 2);
    ASSERT_TRUE(line_->Complete(Constant(400, 4)));
    device_.DeliverBlock();
    ASSERT_EQ(deliveries_.size(), 1U);
    EXPECT_EQ(deliveries_[0].left[0], 4);
}

// While nothing plays the capture stops, once the levelling has learnt all that
// silent blocks teach; it is not dead meanwhile, and it captures again as soon as
// something plays, with the block periods it rested to hand.
TEST_F(nsAudioDeviceTest, WhileNothingPlaysTheCaptureRestsUntilSomethingPlays) {
    bool mayRest = false;
    // The fake output watch asks mayRest whether the levelling allows a rest. Tell reports whether
    // something is playing.
    const auto output = WatchOutputOf(device_, [&mayRest] { return mayRest; });
    StartCollecting();
    ASSERT_TRUE(output->Tell(false));
    // Posted events are processed so that the device hears the "nothing plays" report.
    QCoreApplication::processEvents();

    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    device_.DeliverBlock();
    EXPECT_TRUE(line_->IsOpen()) << "the levelling still wants silent blocks";
    mayRest = true;
    ASSERT_TRUE(line_->Complete(Constant(400, 2)));
    device_.DeliverBlock();
    EXPECT_EQ(deliveries_.size(), 2U);
    EXPECT_FALSE(line_->IsOpen());
    EXPECT_TRUE(device_.IsResting());

    *now_ += 10 * CaptureDevice::BlockPeriodMs + 60;
    EXPECT_TRUE(device_.IsAlive()) << "resting on purpose, not dead";
    output->healthy = false;
    // While resting, being alive depends on the watch being healthy.
    EXPECT_FALSE(device_.IsAlive()) << "a watch that lost the server wakes nobody";
    output->healthy = true;

    ASSERT_TRUE(output->Tell(true));
    QCoreApplication::processEvents();
    EXPECT_FALSE(device_.IsResting());
    EXPECT_EQ(line_->Opens(), 2);
    // The rested blocks are handed out only once: the first call returns them and the next returns
    // 0.
    EXPECT_EQ(device_.TakeRestedBlocks(), 10);
    EXPECT_EQ(device_.TakeRestedBlocks(), 0);
    ASSERT_TRUE(line_->Complete(Constant(400, 3)));
    device_.DeliverBlock();
    ASSERT_EQ(deliveries_.size(), 3U);
    EXPECT_EQ(deliveries_[2].left[0], 3);
}

// A recording keeps its silences: it ends a rest and none begins while it runs.
TEST_F(nsAudioDeviceTest, NoRestWhileRecording) {
    const auto output = WatchOutputOf(device_, [] { return true; });
    StartCollecting();
    ASSERT_TRUE(output->Tell(false));
    QCoreApplication::processEvents();
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    device_.DeliverBlock();
    // The predicate always allows rest, so the first silent block starts the rest.
    ASSERT_TRUE(device_.IsResting());

    ASSERT_TRUE(device_.StartRecording()) << device_.GetErrorText();
    // StartRecording ends the rest at once and reopens the line.
    EXPECT_FALSE(device_.IsResting());
    EXPECT_TRUE(line_->IsOpen());
    ASSERT_TRUE(line_->Complete(Constant(400, 2)));
    device_.DeliverBlock();
    EXPECT_FALSE(device_.IsResting());

    ASSERT_TRUE(device_.StopRecording());
    ASSERT_TRUE(line_->Complete(Constant(400, 3)));
    device_.DeliverBlock();
    // Once the recording stops, the next silent block starts a rest again.
    EXPECT_TRUE(device_.IsResting());
}

// A restart while resting begins afresh: capturing, and deaf to the old watch.
TEST_F(nsAudioDeviceTest, ARestartEndsTheRest) {
    const auto output = WatchOutputOf(device_, [] { return true; });
    StartCollecting();
    // The old listener is kept so that it can be called after Close.
    const OutputActivityListener oldWatch = output->listener;
    ASSERT_TRUE(output->Tell(false));
    QCoreApplication::processEvents();
    ASSERT_TRUE(line_->Complete(Constant(400, 1)));
    device_.DeliverBlock();
    ASSERT_TRUE(device_.IsResting());

    ASSERT_TRUE(device_.Close());
    EXPECT_FALSE(output->listener) << "the watch ends with the capture";
    // The old watch is told that nothing plays after Close. The new capture must ignore this.
    oldWatch(false);
    StartCollecting();
    QCoreApplication::processEvents();
    // The restart started a second watch, and the device is capturing, not resting.
    EXPECT_EQ(output->watches, 2);
    EXPECT_FALSE(device_.IsResting());
    ASSERT_TRUE(line_->Complete(Constant(400, 2)));
    device_.DeliverBlock();
    EXPECT_TRUE(line_->IsOpen()) << "an answer of the old watch was taken";
}

} // namespace
