/*
 * Drives the loopback capture device against a private PulseAudio server. Each block is reduced to
 * its frame count, the left channel's RMS level in dB below full scale, the peak of both channels
 * and its arrival time; MedianLevelOver turns the event loop for a span and takes the median of
 * the new blocks' levels. The tests check that the captured level matches the played tone whatever
 * the sink volume, that silence still gives blocks, and that a new default sink, a removed sink or
 * a killed server end the capture until a restart.
 */
#include "platform/audio/LoopbackCaptureDevice.h"
#include "platform/audio/pulse/PulseLoopbackClient.h"
#include "platform/recording/posix/PosixRecordingFolder.h"

#include "PrivatePulseServer.h"
#include "QtTestApplication.h"
#include "TemporaryFolder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

using namespace levora;
using levora::testing::PrivatePulseServer;

namespace {

struct Received {
    std::int32_t count = 0;
    // Stays -200 when every left sample is zero, since the log of zero has no value;
    // MedianLevelOver returns the same value when no block came.
    double rmsDb = -200.0; // of the left channel, dB below full scale
    std::int32_t peak = 0;
    qint64 atMs = 0;
};

// A tone of half full scale: its RMS level.
const double kToneDb = 20.0 * std::log10(0.5 / std::sqrt(2.0));

class PulseLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        levora::testing::EnsureQtApplication();
        clock_.start();
        ASSERT_TRUE(server_.Start());
    }

    void StartCollecting() {
        ASSERT_TRUE(device_.Init()) << device_.GetErrorText();
        device_.SetOnBlock([this](CaptureDevice*, std::int32_t count, ChannelPair channels) {
            Received r{count, -200.0, 0, clock_.elapsed()};
            double sum = 0.0;
            for (std::int32_t i = 0; i < count; ++i) {
                sum += static_cast<double>(channels[0][i]) * channels[0][i];
                r.peak = std::max({r.peak, std::abs(channels[0][i]), std::abs(channels[1][i])});
            }
            if (sum > 0.0) {
                // Mean square in dB minus the dB of 32768 gives the level against full scale: a
                // sine peaking at 16384 has mean square 16384² / 2, so 20·log10(0.5/√2) ≈ -9.03
                // dB, which is kToneDb.
                r.rmsDb = 10.0 * std::log10(sum / count) - 20.0 * std::log10(32768.0);
            }
            received_.push_back(r);
        });
        ASSERT_TRUE(device_.Start()) << device_.GetErrorText();
    }

    bool RunUntil(const std::function<bool()>& done, qint64 limitMs) {
        return levora::testing::RunEventsUntil(done, limitMs);
    }

    // The median level of the blocks received in the next `ms` milliseconds.
    double MedianLevelOver(qint64 ms) {
        // Marks where the window starts, so only blocks that arrive during this call count.
        const std::size_t first = received_.size();
        RunUntil([] { return false; }, ms);
        std::vector<double> levels;
        for (std::size_t i = first; i < received_.size(); ++i) {
            levels.push_back(received_[i].rmsDb);
        }
        if (levels.empty()) {
            return -200.0;
        }
        std::sort(levels.begin(), levels.end());
        // Takes the upper middle of the sorted levels: with 12 levels, index 6. A single quiet or
        // partial block cannot move the result much.
        return levels[levels.size() / 2];
    }

    void SetSinkVolume(const std::string& sink, const std::string& percent) {
        int exitCode = -1;
        server_.Pactl({"set-sink-volume", sink, percent}, &exitCode);
        ASSERT_EQ(exitCode, 0);
    }

    PrivatePulseServer server_;
    const levora::testing::TemporaryFolder spool_;
    // The client factory gets the device's block period, and spool_ precedes device_ so the folder
    // path exists when device_ is built.
    LoopbackCaptureDevice device_{PulseLoopbackClientFactory(CaptureDevice::BlockPeriodMs),
                                  std::make_shared<PosixRecordingFolder>(spool_.Path()),
                                  SystemTick};
    QElapsedTimer clock_;
    std::vector<Received> received_;
};

TEST_F(PulseLoopbackTest, PulseAudioMonitorsAfterTheVolumeSoTheClientUndoesIt) {
    // A separate client with a 125 ms period, an eighth of a second, opened only to inspect what
    // it reports.
    const auto client = PulseLoopbackClient::Open(125);
    ASSERT_TRUE(client) << client.error().cause;
    EXPECT_EQ((*client)->SinkName(), server_.SinkName());
    // AfterVolume means the monitor carries the sink volume, which the next test expects the
    // client to take back out.
    EXPECT_EQ((*client)->Tap(), MonitorTap::AfterVolume);
    const LoopbackFormat format = (*client)->Format();
    std::cout << "mix format: " << format.SampleRate << " Hz, " << format.Channels << " channels, "
              << format.BitsPerSample << " bits\n";
    EXPECT_EQ(format.BitsPerSample, 32);
}

TEST_F(PulseLoopbackTest, BlocksCarryThePlayedLevelWhateverTheSinkVolume) {
    StartCollecting();
    ASSERT_TRUE(server_.PlayTone(1000.0, 0.5, 6.0));
    ASSERT_TRUE(
        RunUntil([this] { return !received_.empty() && received_.back().peak > 8000; }, 3000));
    // A 250 ms pause after the first loud block keeps the tone's onset out of the median.
    RunUntil([] { return false; }, 250);
    const std::size_t before = received_.size();
    const double atFull = MedianLevelOver(1500);
    ASSERT_GE(received_.size(), before + 2);
    // Blocks per second from intervals: 13 blocks whose first and last arrive 1500 ms apart give
    // 12 × 1000 / 1500 = 8.
    const double perSecond = static_cast<double>(received_.size() - before - 1) * 1000.0 /
                             static_cast<double>(received_.back().atMs - received_[before].atMs);

    // At 25 % the monitored signal is lowered, yet atQuarter must still match kToneDb within 1 dB.
    SetSinkVolume(server_.SinkName(), "25%");
    RunUntil([] { return false; }, 300);
    const double atQuarter = MedianLevelOver(1500);

    int exitCode = -1;
    server_.Pactl({"set-sink-mute", server_.SinkName(), "1"}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    RunUntil([] { return false; }, 300);
    // Muted, the monitor holds only zeros, so every block stays at -200 and so does the median.
    EXPECT_EQ(MedianLevelOver(500), -200.0) << "muted: nothing to recover";

    std::cout << "tone " << kToneDb << " dB; loopback at 100 %: " << atFull
              << " dB, at 25 %: " << atQuarter << " dB; " << perSecond << " blocks per second\n";
    EXPECT_NEAR(perSecond, 8.0, 1.0);
    EXPECT_NEAR(atFull, kToneDb, 1.0);
    EXPECT_NEAR(atQuarter, kToneDb, 1.0);
}

TEST_F(PulseLoopbackTest, NothingPlayingGivesSilentBlocksAtTheBlockRate) {
    StartCollecting();
    ASSERT_TRUE(RunUntil([this] { return !received_.empty(); }, 3000));
    const std::size_t first = received_.size();
    RunUntil([] { return false; }, 2000);
    const std::vector<Received> silent(received_.begin() + static_cast<long>(first),
                                       received_.end());
    ASSERT_GE(silent.size(), 2U);
    const double seconds = static_cast<double>(silent.back().atMs - silent.front().atMs) / 1000.0;
    const double perSecond = static_cast<double>(silent.size() - 1) / seconds;
    std::cout << "silent blocks per second: " << perSecond << "\n";
    EXPECT_NEAR(perSecond, 8.0, 1.0);
    for (const Received& r : silent) {
        EXPECT_EQ(r.peak, 0);
        // Silent blocks may hold more than 5512 frames, but none may hold fewer, and each must be
        // all zeros.
        EXPECT_GE(r.count, 5512);
    }
    EXPECT_TRUE(device_.IsAlive());
}

TEST_F(PulseLoopbackTest, ANewDefaultSinkEndsTheCaptureAndARestartFollowsIt) {
    int exitCode = -1;
    // A second null sink that is not yet the default, so the capture starts on the original sink.
    server_.Pactl({"load-module", "module-null-sink", "sink_name=levora_other"}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    StartCollecting();
    ASSERT_TRUE(server_.PlayTone(1000.0, 0.5, 6.0));
    ASSERT_TRUE(
        RunUntil([this] { return !received_.empty() && received_.back().peak > 8000; }, 3000));

    // Making levora_other the default must end the running capture within 1000 ms.
    server_.Pactl({"set-default-sink", "levora_other"}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    const qint64 switchedAt = clock_.elapsed();
    ASSERT_TRUE(RunUntil([this] { return !device_.IsAlive(); }, 2000));
    const qint64 deadAfter = clock_.elapsed() - switchedAt;
    std::cout << "not alive " << deadAfter << " ms after the switch\n";
    EXPECT_LE(deadAfter, 1000);

    // What the capture watch does: the restart binds to the new default.
    device_.Close();
    received_.clear();
    StartCollecting();
    // A fresh client opened after the restart confirms the default is now levora_other.
    const auto probe = PulseLoopbackClient::Open(125);
    ASSERT_TRUE(probe) << probe.error().cause;
    EXPECT_EQ((*probe)->SinkName(), "levora_other");
    ASSERT_TRUE(RunUntil([this] { return received_.size() >= 4; }, 3000));
    EXPECT_TRUE(device_.IsAlive());
    std::cout << "after the restart the newest block peaks at " << received_.back().peak << "\n";
}

TEST_F(PulseLoopbackTest, ARemovedSinkEndsTheCapture) {
    int exitCode = -1;
    const std::string module =
        server_.Pactl({"load-module", "module-null-sink", "sink_name=levora_gone"}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    server_.Pactl({"set-default-sink", "levora_gone"}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    StartCollecting();
    ASSERT_TRUE(RunUntil([this] { return !received_.empty(); }, 3000));

    server_.Pactl({"unload-module", module.substr(0, module.find('\n'))}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    // Unloading the very sink being captured must end the capture within 1000 ms.
    EXPECT_TRUE(RunUntil([this] { return !device_.IsAlive(); }, 1000));
}

TEST_F(PulseLoopbackTest, AKilledServerEndsAsADeadDeviceAndARestartedOneCapturesAgain) {
    StartCollecting();
    ASSERT_TRUE(RunUntil([this] { return received_.size() >= 2; }, 3000));
    ASSERT_TRUE(device_.IsAlive());

    server_.Kill();
    const qint64 killedAt = clock_.elapsed();
    ASSERT_TRUE(RunUntil([this] { return !device_.IsAlive(); }, 2000));
    const qint64 deadAfter = clock_.elapsed() - killedAt;
    const auto closeStarted = std::chrono::steady_clock::now();
    device_.Close();
    const auto closeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - closeStarted)
                             .count();
    std::cout << "not alive " << deadAfter << " ms after the kill; Close took " << closeMs
              << " ms\n";
    EXPECT_LE(deadAfter, 1000);

    // Without a server Init fails and the device stays not alive.
    EXPECT_FALSE(device_.Init());
    EXPECT_EQ(device_.GetErrorText(), "IMMDeviceEnumeratorの生成に失敗しました。");
    EXPECT_FALSE(device_.Start());
    EXPECT_FALSE(device_.IsAlive());

    // Once the server runs again, a fresh Init and Start capture blocks and the device is alive.
    ASSERT_TRUE(server_.Start());
    received_.clear();
    StartCollecting();
    EXPECT_TRUE(RunUntil([this] { return received_.size() >= 2; }, 3000));
    EXPECT_TRUE(device_.IsAlive());
}

} // namespace
