/*
 * Drives the Pulse capture device against a private PulseAudio server. StartCollecting calls Init,
 * then Start, and records each block's frame count, peak over both channels and arrival time,
 * while RunUntil turns the Qt event loop so blocks arrive. The tests play a tone and check block
 * size, rate and level, then kill, freeze or omit the server to check that the device reports
 * itself dead, that Close returns true and that a fresh Init and Start capture again.
 */
#include "platform/audio/CaptureDevice.h"
#include "platform/audio/pulse/PulseCaptureStream.h"
#include "platform/recording/posix/PosixRecordingFolder.h"

#include "PrivatePulseServer.h"
#include "QtTestApplication.h"
#include "TemporaryFolder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace levora;
using levora::testing::PrivatePulseServer;

namespace {

// One delivered block: its frame count, the largest absolute sample of either channel, and the
// test clock's time on arrival.
struct Received {
    std::int32_t count = 0;
    std::int32_t peak = 0;
    qint64 atMs = 0;
};

class PulseCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        levora::testing::EnsureQtApplication();
        clock_.start();
    }

    void StartCollecting() {
        ASSERT_TRUE(device_.Init());
        device_.SetOnBlock([this](CaptureDevice*, std::int32_t count, ChannelPair channels) {
            Received r{count, 0, clock_.elapsed()};
            for (std::int32_t i = 0; i < count; ++i) {
                r.peak = std::max({r.peak, std::abs(channels[0][i]), std::abs(channels[1][i])});
            }
            received_.push_back(r);
        });
        ASSERT_TRUE(device_.Start()) << device_.GetErrorText();
    }

    bool RunUntil(const std::function<bool()>& done, qint64 limitMs) {
        return levora::testing::RunEventsUntil(done, limitMs);
    }

    // The blocks from the first loud one on, collected for `collectMs` more.
    std::vector<Received> LoudBlocks(qint64 collectMs) {
        // Waits up to 3 s for a block peaking above 8000, about a quarter of full scale, which
        // marks the tone's arrival; without one it returns empty and the callers' size checks
        // fail.
        if (!RunUntil([this] { return !received_.empty() && received_.back().peak > 8000; }, 3000)) {
            return {};
        }
        // The wait stops once the newest block is loud, so that block is the first loud one.
        const std::size_t firstLoud = received_.size() - 1;
        // A condition that is never true turns the event loop for the whole collectMs, gathering
        // more blocks.
        RunUntil([] { return false; }, collectMs);
        return {received_.begin() + static_cast<long>(firstLoud), received_.end()};
    }

    // Counts intervals, not blocks: 17 blocks spanning 2000 ms give 16 / 2 = 8 per second. Callers
    // first check for at least two blocks.
    static double BlocksPerSecond(const std::vector<Received>& blocks) {
        const double seconds =
            static_cast<double>(blocks.back().atMs - blocks.front().atMs) / 1000.0;
        return static_cast<double>(blocks.size() - 1) / seconds;
    }

    PrivatePulseServer server_;
    const levora::testing::TemporaryFolder spool_;
    // spool_ is declared before device_, so the temporary folder exists when the device gets its
    // recording folder.
    CaptureDevice device_{PulseCaptureStreamFactory(),
                          std::make_shared<PosixRecordingFolder>(spool_.Path()), SystemTick};
    QElapsedTimer clock_;
    std::vector<Received> received_;
};

TEST_F(PulseCaptureTest, APlayedToneArrivesAsBlocksOfAnEighthSecond) {
    ASSERT_TRUE(server_.Start());
    StartCollecting();
    ASSERT_TRUE(server_.PlayTone(1000.0, 0.5, 3.0));
    const std::vector<Received> loud = LoudBlocks(2000);
    ASSERT_GE(loud.size(), 2U);
    const double perSecond = BlocksPerSecond(loud);
    std::cout << "blocks per second: " << perSecond << ", peak of the second block " << loud[1].peak
              << "\n";
    // 5512 frames is an eighth of a second at 44100 Hz (44100 / 8 = 5512.5, truncated), giving
    // about 8 blocks a second.
    EXPECT_NEAR(perSecond, 8.0, 1.0);
    for (const Received& r : loud) {
        EXPECT_EQ(r.count, 5512);
    }
    // Half of full scale, the sink at 100 %.
    for (std::size_t i = 1; i + 1 < loud.size(); ++i) {
        EXPECT_NEAR(loud[i].peak, 16384, 800) << "block " << i;
    }
}

// Beside a 10 ms level meter the server sends short pieces and our reads are
// paced: the blocks keep their pace and carry the whole tone.
TEST_F(PulseCaptureTest, BesideAShortLatencyMeterBlocksKeepTheirPace) {
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(server_.RecordMonitor(10));
    StartCollecting();
    ASSERT_TRUE(server_.PlayTone(1000.0, 0.5, 8.0));
    const std::vector<Received> loud = LoudBlocks(4000);
    ASSERT_GE(loud.size(), 2U);
    const double perSecond = BlocksPerSecond(loud);
    std::cout << "beside the meter: blocks per second: " << perSecond << "\n";
    EXPECT_NEAR(perSecond, 8.0, 0.5);
    // From the second loud block on, each block must be full and loud, so no piece of the tone was
    // lost.
    for (std::size_t i = 1; i < loud.size(); ++i) {
        EXPECT_EQ(loud[i].count, 5512);
        EXPECT_NEAR(loud[i].peak, 16384, 800) << "block " << i;
    }
}

TEST_F(PulseCaptureTest, AKilledServerEndsAsADeadDeviceAndARestartedOneCapturesAgain) {
    ASSERT_TRUE(server_.Start());
    StartCollecting();
    // The null sink takes about a second to settle on the latency we ask for.
    ASSERT_TRUE(RunUntil([this] { return received_.size() >= 2; }, 3000));
    ASSERT_TRUE(device_.IsAlive());

    server_.Kill();
    const qint64 killedAt = clock_.elapsed();
    // The device must report itself dead within 1000 ms of the kill, and Close must still return
    // true afterwards.
    ASSERT_TRUE(RunUntil([this] { return !device_.IsAlive(); }, 2000));
    const qint64 deadAfter = clock_.elapsed() - killedAt;

    const auto closeStarted = std::chrono::steady_clock::now();
    EXPECT_TRUE(device_.Close());
    const auto closeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - closeStarted)
                             .count();
    std::cout << "not alive " << deadAfter << " ms after the kill; Close took " << closeMs
              << " ms\n";
    EXPECT_LE(deadAfter, 1000);

    // The next Start connects anew.
    ASSERT_TRUE(server_.Start());
    // Clearing first makes the wait below count only blocks from the new connection.
    received_.clear();
    StartCollecting();
    EXPECT_TRUE(RunUntil([this] { return received_.size() >= 2; }, 3000));
    EXPECT_TRUE(device_.IsAlive());
}

// A hung server: capture stops, a restart fails within the connection limit (and
// later ones at once), and once the server answers again a restart captures.
TEST_F(PulseCaptureTest, AFrozenServerEndsAsADeadDeviceAndCapturesAgainOnceItAnswers) {
    ASSERT_TRUE(server_.Start());
    StartCollecting();
    ASSERT_TRUE(RunUntil([this] { return received_.size() >= 2; }, 3000));

    server_.Freeze();
    ASSERT_TRUE(RunUntil([this] { return !device_.IsAlive(); }, 2000));
    EXPECT_TRUE(device_.Close());
    // The restart times are printed, not asserted; each Start must fail.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(device_.Init());
        EXPECT_FALSE(device_.Start());
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        std::cout << "restart " << attempt << " on the frozen server took " << ms << " ms\n";
    }

    server_.Thaw();
    device_.Close();
    RunUntil([] { return false; }, 200);
    received_.clear();
    StartCollecting();
    EXPECT_TRUE(RunUntil([this] { return received_.size() >= 2; }, 3000));
}

TEST_F(PulseCaptureTest, WithoutAServerStartFailsFastWithAReasonAndCanBeRetried) {
    ASSERT_TRUE(device_.Init());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(device_.Start());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::cout << "failed Start took " << ms << " ms: " << device_.GetErrorText() << "\n";
    // The reason must mention PulseAudio, and Close after the failed Start still returns true, so
    // a later Start can succeed.
    EXPECT_NE(device_.GetErrorText().find("PulseAudio"), std::string::npos);
    EXPECT_TRUE(device_.Close());

    ASSERT_TRUE(server_.Start());
    StartCollecting();
    EXPECT_TRUE(RunUntil([this] { return !received_.empty(); }, 3000));
}

} // namespace
