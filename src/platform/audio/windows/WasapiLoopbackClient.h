#pragma once

#include "platform/audio/LoopbackClient.h"
#include "platform/common/windows/ComPtr.h"

#include <audioclient.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace levora {

// Loopback capture of the default render endpoint through WASAPI: a shared-mode
// audio client with the loopback flag in the endpoint's mix format, and its
// capture client for the packets. Loopback needs no event (older systems give
// none), so a small thread polls the waiting frames for the wake.
class WasapiLoopbackClient : public LoopbackClient {
public:
    static Result<std::unique_ptr<WasapiLoopbackClient>, LoopbackOpenError>
    Open(std::int32_t blockPeriodMs);
    ~WasapiLoopbackClient() override;
    WasapiLoopbackClient(const WasapiLoopbackClient&) = delete;
    WasapiLoopbackClient& operator=(const WasapiLoopbackClient&) = delete;

    LoopbackFormat Format() const override { return format_; }
    Status Start() override;
    Status Stop() override;
    bool IsStillDefault() override;
    void WakeWhenWaiting(std::int32_t frames, std::function<void()> wake) override;
    std::int64_t WaitingFrames() override;
    bool GetNextPacketSize(std::int32_t& frames) override;
    bool GetBuffer(LoopbackPacket& packet) override;
    bool ReleaseBuffer(std::int32_t frames) override;

private:
    WasapiLoopbackClient() = default;
    void StopWaking();

    ComPtr<IMMDeviceEnumerator> enumerator_;
    std::wstring endpointId_;
    ComPtr<IAudioClient> audioClient_;
    ComPtr<IAudioCaptureClient> captureClient_;
    LoopbackFormat format_;
    std::atomic<bool> waking_{false};
    std::thread waker_;
};

LoopbackClientFactory WasapiLoopbackClientFactory(std::int32_t blockPeriodMs);

} // namespace levora
