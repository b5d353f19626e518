#include "platform/pulse/PulseConnection.h"
#include "platform/pulse/PulseSinkWatch.h"
#include "platform/volume/pulse/PulseEndpointVolume.h"

#include "PrivatePulseServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>
#include <pulse/volume.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace levora;
using levora::testing::PrivatePulseServer;
using levora::testing::WaitFor;

namespace {

class PulseSinkWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Start());
        auto shared = PulseConnection::Shared();
        ASSERT_TRUE(shared) << shared.error();
        connection_ = *shared;
        auto bound = PulseEndpointVolume::BindDefaultSink();
        ASSERT_TRUE(bound) << bound.error();
        endpoint_ = std::move(*bound);
        sink_ = endpoint_->SinkIndex();
    }

    std::uint64_t QueriesSent() {
        const PulseLock lock(connection_->Mainloop());
        return connection_->SinkWatch().QueriesSent();
    }

    // The loudest channel of the sink as a follower last heard it.
    pa_volume_t Heard() {
        const PulseLock lock(connection_->Mainloop());
        return heard_;
    }

    void FollowSink() {
        const PulseLock lock(connection_->Mainloop());
        follower_ = connection_->SinkWatch().Follow(
            sink_, [this](const pa_cvolume& volume, bool /*muted*/) { heard_ = pa_cvolume_max(&volume); });
    }

    void TearDown() override {
        endpoint_.reset();
        if (connection_ != nullptr) {
            const PulseLock lock(connection_->Mainloop());
            connection_->SinkWatch().Unfollow(follower_);
        }
    }

    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    PrivatePulseServer server_;
    std::shared_ptr<PulseConnection> connection_;
    std::unique_ptr<PulseEndpointVolume> endpoint_;
    std::uint32_t sink_ = PA_INVALID_INDEX;
    int follower_ = -1;
    pa_volume_t heard_ = PA_VOLUME_INVALID;
};

// Our own writes are told to the followers at once and cost no query each: the
// volume thread writes up to 40 times a second while the volume glides. It sends
// its writes without waiting for the answer; other writes wait for it.
TEST_F(PulseSinkWatchTest, OwnWritesReachFollowersWithoutAQueryEach) {
    FollowSink();
    Pause(100);
    const std::uint64_t before = QueriesSent();
    for (int step = 1; step <= 10; ++step) {
        const double level = 0.3 + 0.05 * step;
        const bool sent = step % 2 == 0 ? endpoint_->SendMasterVolumeLevelScalar(level)
                                        : endpoint_->SetMasterVolumeLevelScalar(level);
        ASSERT_TRUE(sent);
        EXPECT_EQ(Heard(), pa_sw_volume_from_linear(level)) << "step " << step;
        Pause(20);
    }
    Pause(100);
    // A check or two follow the writes (more on a slow machine), not one query per write.
    EXPECT_LT(QueriesSent() - before, 5U);
    // The last write was sent without waiting; the server has it all the same.
    const std::string onServer = server_.Pactl({"get-sink-volume", server_.SinkName()});
    EXPECT_NE(onServer.find(std::to_string(pa_sw_volume_from_linear(0.8))), std::string::npos)
        << onServer;
}

// A write the server refuses leaves the followers with a state that never was; a
// recheck brings back what the sink holds.
TEST_F(PulseSinkWatchTest, ARecheckReplacesAStateThatNeverWas) {
    FollowSink();
    const pa_volume_t held = pa_sw_volume_from_linear(0.4);
    server_.Pactl({"set-sink-volume", server_.SinkName(), std::to_string(held)});
    const auto heardWithin = [this](pa_volume_t volume) {
        return WaitFor([&] { return Heard() == volume; }, 1000);
    };
    ASSERT_TRUE(heardWithin(held));
    {
        const PulseLock lock(connection_->Mainloop());
        pa_cvolume never{};
        pa_cvolume_set(&never, 2, pa_sw_volume_from_linear(0.9));
        connection_->SinkWatch().TakeOwnChange(sink_, never, false);
        connection_->SinkWatch().Recheck(sink_);
    }
    EXPECT_TRUE(heardWithin(held));
}

// The server merges queued events for one sink, so another program's change may
// come inside the event of our own write. Here the event of a write is expected
// that never comes; the change that follows is taken for it, and the check after
// it must still bring the new volume within a second.
TEST_F(PulseSinkWatchTest, AChangeTakenForOurOwnIsStillHeardWithinASecond) {
    FollowSink();
    Pause(100);
    {
        const PulseLock lock(connection_->Mainloop());
        connection_->SinkWatch().ExpectOwnChange(sink_);
    }
    const pa_volume_t other = pa_sw_volume_from_linear(0.2);
    server_.Pactl({"set-sink-volume", server_.SinkName(), std::to_string(other)});
    WaitFor([&] { return Heard() == other; }, 1000);
    EXPECT_EQ(Heard(), other);
}

} // namespace
