#include "platform/audio/pulse/PulseLoopbackClient.h"
#include "platform/pulse/PulseConnection.h"
#include "platform/pulse/PulseRecordStream.h"
#include "platform/volume/pulse/PulseEndpointVolume.h"

#include "PrivatePulseServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace levora;
using levora::testing::PrivatePulseServer;
using levora::testing::WaitFor;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kFrameBytes = 2 * sizeof(float);
constexpr pa_usec_t kHalfBlockUsec = 62'500;
// A level meter beside us: the server then runs the monitor at 10 ms.
constexpr int kMeterLatencyMs = 10;

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// What a record stream handed over: one entry per onReadDone.
struct Delivery {
    Clock::time_point at;
    std::size_t bytes;
};

class PulseReadPacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Start());
        ASSERT_TRUE(server_.PlayTone(440.0, 0.5, 30.0));
        ASSERT_TRUE(server_.RecordMonitor(kMeterLatencyMs));
    }

    void TearDown() override { Disconnect(); }

    void Disconnect() {
        stream_.reset();
        connection_.reset();
        deliveries_.clear();
        gathered_ = 0;
    }

    // Connects on its own connection; `clientConfig` replaces the private client.conf.
    void Connect(const std::string& clientConfig = {}) {
        const std::string variable = "PULSE_CLIENTCONFIG";
        const char* current = std::getenv(variable.c_str());
        ASSERT_NE(current, nullptr);
        const std::string saved = current;
        if (!clientConfig.empty()) {
            const std::string path = server_.Dir() + "/test-client.conf";
            std::ofstream(path) << clientConfig;
            ::setenv(variable.c_str(), path.c_str(), 1);
        }
        auto connected = PulseConnection::Connect("Levora pacing test");
        ::setenv(variable.c_str(), saved.c_str(), 1);
        ASSERT_TRUE(connected) << connected.error();
        connection_ = *connected;
    }

    void OpenMonitorStream(pa_usec_t dataWantedEvery) {
        PulseRecordStream::Options options;
        options.name = "Levora pacing test";
        options.spec = {PA_SAMPLE_FLOAT32NE, kRate, 2};
        options.device = server_.SinkName() + ".monitor";
        options.buffer.maxlength = static_cast<std::uint32_t>(-1);
        options.buffer.fragsize =
            static_cast<std::uint32_t>(pa_usec_to_bytes(kHalfBlockUsec, &options.spec));
        options.buffer.tlength = static_cast<std::uint32_t>(-1);
        options.buffer.prebuf = static_cast<std::uint32_t>(-1);
        options.buffer.minreq = static_cast<std::uint32_t>(-1);
        options.flags = PA_STREAM_ADJUST_LATENCY;
        options.dataWantedEvery = dataWantedEvery;
        auto opened = PulseRecordStream::Open(
            connection_, options, [this](const void*, std::size_t bytes) { gathered_ += bytes; },
            [this] {
                deliveries_.push_back({Clock::now(), gathered_});
                gathered_ = 0;
            });
        ASSERT_TRUE(opened) << opened.error();
        stream_ = std::move(*opened);
    }

    std::vector<Delivery> DeliveriesOver(int ms) {
        const std::size_t first = DeliveryCount();
        Pause(ms);
        const PulseLock lock(connection_->Mainloop());
        return {deliveries_.begin() + static_cast<long>(first), deliveries_.end()};
    }

    std::size_t DeliveryCount() {
        const PulseLock lock(connection_->Mainloop());
        return deliveries_.size();
    }

    bool IsAlive() {
        const PulseLock lock(connection_->Mainloop());
        return connection_->IsAlive();
    }

    PrivatePulseServer server_;
    std::shared_ptr<PulseConnection> connection_;
    std::unique_ptr<PulseRecordStream> stream_;
    std::size_t gathered_ = 0;
    std::vector<Delivery> deliveries_;
};

// Wake-ups of the PulseAudio thread, seen as groups of deliveries: within one
// wake-up they come microseconds apart, wake-ups at least milliseconds apart.
int WakeUpsIn(const std::vector<Delivery>& deliveries) {
    int wakeUps = 0;
    for (std::size_t i = 0; i < deliveries.size(); ++i) {
        if (i == 0 || deliveries[i].at - deliveries[i - 1].at > std::chrono::milliseconds(4)) {
            ++wakeUps;
        }
    }
    return wakeUps;
}

struct PacingCase {
    const char* name;
    // Without shared memory libpulse reads each message in pieces off the socket.
    const char* clientConfig;
    pa_usec_t dataWantedEvery;
    double minWakeUpsPerSecond;
    double maxWakeUpsPerSecond;
};

// Beside a 10 ms meter the server hands us a piece every 10 ms. Paced, the stream
// still gets all of the sound, in few wake-ups; unpaced (the control) in many.
TEST_F(PulseReadPacingTest, BesideAShortLatencyMeterAStreamGetsAllItsSoundInFewWakeUps) {
    const PacingCase cases[] = {
        {"unpaced", "", 0, 50.0, 1000.0},
        {"paced", "", kHalfBlockUsec, 8.0, 24.0},
        {"paced, socket only", "autospawn = no\nenable-shm = no\n", kHalfBlockUsec, 8.0, 24.0},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Connect(c.clientConfig);
        OpenMonitorStream(c.dataWantedEvery);
        // The first sound takes a while; then the monitor settles on the meter's latency.
        ASSERT_TRUE(WaitFor([this] { return DeliveryCount() > 0; }, 3000));
        Pause(500);
        const std::vector<Delivery> window = DeliveriesOver(2000);
        ASSERT_GE(window.size(), 2U);
        const double seconds =
            std::chrono::duration<double>(window.back().at - window.front().at).count();
        std::size_t bytes = 0;
        for (std::size_t i = 1; i < window.size(); ++i) {
            bytes += window[i].bytes;
        }
        const double soundSeconds = static_cast<double>(bytes) / (kRate * kFrameBytes);
        const double wakeUpsPerSecond = WakeUpsIn(window) / seconds;
        std::cout << c.name << ": " << static_cast<double>(window.size()) / seconds << " deliveries and "
                  << wakeUpsPerSecond << " wake-ups a second; " << soundSeconds
                  << " s of sound in " << seconds << " s\n";
        EXPECT_GE(wakeUpsPerSecond, c.minWakeUpsPerSecond);
        EXPECT_LE(wakeUpsPerSecond, c.maxWakeUpsPerSecond);
        EXPECT_NEAR(soundSeconds, seconds, 0.15);
        Disconnect();
    }
}

// Held-back input must not hold back an answer someone waits for: with reads
// paced at 2 s, every awaited write still comes back within its 500 ms bound.
TEST_F(PulseReadPacingTest, AnAwaitedAnswerComesAtOnceWhileReadsArePaced) {
    auto shared = PulseConnection::Shared();
    ASSERT_TRUE(shared) << shared.error();
    connection_ = *shared;
    OpenMonitorStream(2 * PA_USEC_PER_SEC);
    Pause(300);
    const auto endpoint = PulseEndpointVolume::BindDefaultSink();
    ASSERT_TRUE(endpoint) << endpoint.error();
    for (const double level : {0.2, 0.5, 0.8}) {
        ASSERT_TRUE((*endpoint)->SetMasterVolumeLevelScalar(level)) << level;
        const std::string raw = " " + std::to_string(pa_sw_volume_from_linear(level)) + " ";
        EXPECT_NE(server_.Pactl({"get-sink-volume", server_.SinkName()}).find(raw),
                  std::string::npos)
            << level;
        Pause(100);
    }
}

// Answers nobody waits for may come one pacing period late: the volume cache
// still follows another program's change within a second.
TEST_F(PulseReadPacingTest, AChangeByAnotherProgramIsHeardWithinASecondWhileCapturing) {
    const auto loopback = PulseLoopbackClient::Open(125);
    ASSERT_TRUE(loopback) << loopback.error().cause;
    ASSERT_TRUE((*loopback)->Start());
    const auto endpoint = PulseEndpointVolume::BindDefaultSink();
    ASSERT_TRUE(endpoint) << endpoint.error();
    Pause(500);
    for (const double level : {0.3, 0.6}) {
        const pa_volume_t raw = pa_sw_volume_from_linear(level);
        server_.Pactl({"set-sink-volume", server_.SinkName(), std::to_string(raw)});
        EXPECT_TRUE(WaitFor(
            [&] {
                double heard = 0.0;
                return (*endpoint)->GetMasterVolumeLevelScalar(heard) &&
                       pa_sw_volume_from_linear(heard) == raw;
            },
            1000))
            << level;
    }
}

// A server that dies while input is held back is still noticed at once: its
// hang-up comes through the held socket.
TEST_F(PulseReadPacingTest, AServerThatDiesWhileReadsAreHeldEndsTheConnectionAtOnce) {
    Connect();
    OpenMonitorStream(2 * PA_USEC_PER_SEC);
    Pause(300);
    ASSERT_TRUE(IsAlive());
    server_.Kill();
    EXPECT_TRUE(WaitFor([this] { return !IsAlive(); }, 1000));
}

} // namespace
