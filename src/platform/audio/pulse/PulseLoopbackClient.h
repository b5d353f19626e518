#pragma once

#include "platform/audio/LoopbackClient.h"
#include "core/audio/LoopbackPacketQueue.h"
#include "core/audio/MixRecovery.h"
#include "platform/pulse/PulseRecordStream.h"
#include "platform/pulse/PulseRequests.h"

#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include <memory>
#include <string>
#include <vector>

namespace levora {

// Records the monitor of the server's default sink in the sink's rate and channel
// map as 32-bit float. The packets go through a locked queue to the main thread,
// with the sink's volume taken out again where the monitor carries it (see
// MonitorTapOf), so they hold the mix before the volume. The connection's sink
// watch brings the sink's volume; a subscription follows its removal and the
// server's default sink; once the default
// moves elsewhere no more packets are handed over, so the device check comes.
class PulseLoopbackClient : public LoopbackClient {
public:
    // Packets are sized for blocks of `blockPeriodMs`.
    static Result<std::unique_ptr<PulseLoopbackClient>, LoopbackOpenError>
    Open(std::int32_t blockPeriodMs);
    ~PulseLoopbackClient() override;
    PulseLoopbackClient(const PulseLoopbackClient&) = delete;
    PulseLoopbackClient& operator=(const PulseLoopbackClient&) = delete;

    LoopbackFormat Format() const override { return format_; }
    Status Start() override;
    Status Stop() override;
    bool IsStillDefault() override;
    void WakeWhenWaiting(std::int32_t frames, std::function<void()> wake) override;
    std::int64_t WaitingFrames() override;
    bool GetNextPacketSize(std::int32_t& frames) override;
    bool GetBuffer(LoopbackPacket& packet) override;
    bool ReleaseBuffer(std::int32_t frames) override;

    const std::string& SinkName() const { return sink_; }
    MonitorTap Tap() const { return tap_; }

private:
    PulseLoopbackClient() = default;

    // These run on the server's thread with the main loop locked.
    void OnSubscription(pa_subscription_event_type_t event, std::uint32_t index);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* userdata);
    void RequestServerInfo();
    void TakeVolume(const pa_cvolume& volume, bool muted);
    void OnData(const void* data, std::size_t bytes);
    // Requires the lock.
    bool IsHealthy() const;

    // The connection is shared and may outlive this client: the destructor drops
    // the subscription and cancels the requests, and the stream (declared after
    // everything its data handler touches) ends before the rest.
    LoopbackFormat format_;
    std::string sink_;
    std::uint32_t sinkIndex_ = PA_INVALID_INDEX;
    MonitorTap tap_ = MonitorTap::AfterVolume;
    std::string serverName_;
    std::string currentDefault_;
    bool sinkExists_ = true;
    std::vector<float> gains_;
    std::vector<float> scratch_;
    std::unique_ptr<LoopbackPacketQueue> queue_;
    std::shared_ptr<PulseConnection> connection_;
    std::unique_ptr<PulseRecordStream> stream_;
    int subscription_ = -1;
    int following_ = -1;
    PulseRequests requests_;
};

LoopbackClientFactory PulseLoopbackClientFactory(std::int32_t blockPeriodMs);

} // namespace levora
