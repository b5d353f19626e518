/*
 * Opens loopback capture on the default console render endpoint. Open creates the enumerator,
 * records the endpoint's identifier, activates an audio client, sets it up in shared mode with the
 * loopback flag in the endpoint's own mix format, and fetches the capture client, stopping at the
 * first failing step with an error naming it. The enumerator is kept so IsStillDefault can later
 * compare the current default against the recorded identifier. After Start, the caller reads
 * packets with GetNextPacketSize, GetBuffer and ReleaseBuffer, while WakeWhenWaiting runs a
 * polling thread. Stop and the destructor end that thread before stopping the audio client.
 */
#include "platform/audio/windows/WasapiLoopbackClient.h"

#include "platform/common/windows/WindowsError.h"

#include <chrono>

namespace levora {

namespace {
// The failure for one open step: `what`, a colon, then the system's text for the HRESULT.
Unexpected<LoopbackOpenError> OpenFailed(LoopbackOpenFailure step, const char* what,
                                         HRESULT result) {
    return Unexpected<LoopbackOpenError>(
        LoopbackOpenError{step, std::string(what) + ": " + HResultText(result)});
}

// The endpoint's identifier, empty when it cannot be read.
std::wstring EndpointId(IMMDevice* device) {
    // GetId allocates the string with the COM task allocator, so it is copied into a wstring and
    // then freed.
    wchar_t* id = nullptr;
    if (FAILED(device->GetId(&id)) || id == nullptr) {
        return {};
    }
    std::wstring copy(id);
    CoTaskMemFree(id);
    return copy;
}

// Frames are polled this often for the wake: a tenth of a block period or less.
constexpr auto kWakePoll = std::chrono::milliseconds(10);
} // namespace

Result<std::unique_ptr<WasapiLoopbackClient>, LoopbackOpenError>
WasapiLoopbackClient::Open(std::int32_t blockPeriodMs) {
    std::unique_ptr<WasapiLoopbackClient> client(new WasapiLoopbackClient());
    HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                      __uuidof(IMMDeviceEnumerator), client->enumerator_.PutVoid());
    if (FAILED(result)) {
        return OpenFailed(LoopbackOpenFailure::Server, "cannot create the device enumerator",
                          result);
    }
    ComPtr<IMMDevice> device;
    result = client->enumerator_->GetDefaultAudioEndpoint(eRender, eConsole, device.Put());
    if (FAILED(result)) {
        return OpenFailed(LoopbackOpenFailure::DefaultOutput, "no default render endpoint", result);
    }
    client->endpointId_ = EndpointId(device.Get());
    result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                              client->audioClient_.PutVoid());
    if (FAILED(result)) {
        return OpenFailed(LoopbackOpenFailure::Activate, "cannot activate the audio client",
                          result);
    }
    WAVEFORMATEX* mix = nullptr;
    result = client->audioClient_->GetMixFormat(&mix);
    if (FAILED(result) || mix == nullptr) {
        return OpenFailed(LoopbackOpenFailure::MixFormat, "cannot read the mix format", result);
    }
    client->format_ = {static_cast<std::int32_t>(mix->nSamplesPerSec),
                       static_cast<std::int32_t>(mix->nChannels),
                       static_cast<std::int32_t>(mix->wBitsPerSample)};
    // Two block periods of room, in 100 ns units.
    const REFERENCE_TIME bufferDuration = static_cast<REFERENCE_TIME>(blockPeriodMs) * 20000;
    // With a 20 ms block period the duration is 20 × 20000 = 400000 units, 40 ms. Initialize reads
    // `mix`, so the format is freed only after it.
    result = client->audioClient_->Initialize(
        AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_LOOPBACK, bufferDuration, 0, mix, nullptr);
    CoTaskMemFree(mix);
    if (FAILED(result)) {
        return OpenFailed(LoopbackOpenFailure::Stream, "cannot set up the loopback stream", result);
    }
    result = client->audioClient_->GetService(__uuidof(IAudioCaptureClient),
                                              client->captureClient_.PutVoid());
    if (FAILED(result)) {
        return OpenFailed(LoopbackOpenFailure::CaptureClient, "cannot get the capture client",
                          result);
    }
    return client;
}

WasapiLoopbackClient::~WasapiLoopbackClient() {
    // The waker is joined first, so it no longer queries the audio client while the stream stops
    // and the object goes.
    StopWaking();
    if (audioClient_) {
        audioClient_->Stop();
    }
}

Status WasapiLoopbackClient::Start() {
    if (const HRESULT result = audioClient_->Start(); FAILED(result)) {
        return Fail("cannot start the loopback stream: " + HResultText(result));
    }
    return {};
}

Status WasapiLoopbackClient::Stop() {
    StopWaking();
    if (const HRESULT result = audioClient_->Stop(); FAILED(result)) {
        return Fail("cannot stop the loopback stream: " + HResultText(result));
    }
    return {};
}

bool WasapiLoopbackClient::IsStillDefault() {
    // False when there is no default endpoint, when the default's identifier differs from the one
    // recorded at Open, or when its state cannot be read or is not active.
    ComPtr<IMMDevice> device;
    if (FAILED(enumerator_->GetDefaultAudioEndpoint(eRender, eConsole, device.Put()))) {
        return false;
    }
    DWORD state = 0;
    return EndpointId(device.Get()) == endpointId_ && SUCCEEDED(device->GetState(&state)) &&
           state == DEVICE_STATE_ACTIVE;
}

void WasapiLoopbackClient::WakeWhenWaiting(std::int32_t frames, std::function<void()> wake) {
    // A second call replaces the earlier thread, which is stopped and joined first, so one waker
    // runs at a time.
    StopWaking();
    waking_ = true;
    waker_ = std::thread([this, frames, wake = std::move(wake)] {
        // The audio client is free-threaded; this thread joins the process's apartment.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        bool woken = false;
        while (waking_) {
            std::this_thread::sleep_for(kWakePoll);
            // One wake per block that comes to wait, not one per poll.
            const bool waiting = WaitingFrames() >= frames;
            // `woken` holds whether the previous poll already saw enough frames, so the wake fires
            // only on a rise: with frames 480, polls seeing 0, 500, 960, 0, 480 wake on the second
            // and the fifth.
            if (waiting && !woken) {
                wake();
            }
            woken = waiting;
        }
        if (SUCCEEDED(com)) {
            CoUninitialize();
        }
    });
}

void WasapiLoopbackClient::StopWaking() {
    waking_ = false;
    if (waker_.joinable()) {
        waker_.join();
    }
}

std::int64_t WasapiLoopbackClient::WaitingFrames() {
    UINT32 padding = 0;
    // On a capture stream the padding is the frames waiting to be read; a failing query reads as
    // 0, so the waker does not fire.
    return SUCCEEDED(audioClient_->GetCurrentPadding(&padding)) ? padding : 0;
}

bool WasapiLoopbackClient::GetNextPacketSize(std::int32_t& frames) {
    UINT32 next = 0;
    if (FAILED(captureClient_->GetNextPacketSize(&next))) {
        return false;
    }
    frames = static_cast<std::int32_t>(next);
    return true;
}

bool WasapiLoopbackClient::GetBuffer(LoopbackPacket& packet) {
    BYTE* data = nullptr;
    UINT32 frames = 0;
    DWORD flags = 0;
    const HRESULT result = captureClient_->GetBuffer(&data, &frames, &flags, nullptr, nullptr);
    // AUDCLNT_S_BUFFER_EMPTY is a success code that FAILED would let through; it gives an empty
    // packet and true, meaning nothing to read rather than an error.
    if (result == AUDCLNT_S_BUFFER_EMPTY) {
        packet = LoopbackPacket{};
        return true;
    }
    if (FAILED(result)) {
        return false;
    }
    packet.Data = data;
    packet.Frames = static_cast<std::int32_t>(frames);
    packet.Silent = (flags & AUDCLNT_BUFFERFLAGS_SILENT) != 0;
    packet.Discontinuity = (flags & AUDCLNT_BUFFERFLAGS_DATA_DISCONTINUITY) != 0;
    return true;
}

bool WasapiLoopbackClient::ReleaseBuffer(std::int32_t frames) {
    return SUCCEEDED(captureClient_->ReleaseBuffer(static_cast<UINT32>(frames)));
}

LoopbackClientFactory WasapiLoopbackClientFactory(std::int32_t blockPeriodMs) {
    // Each call opens a new client; the error is moved across and a success becomes a pointer to
    // the LoopbackClient base.
    return [blockPeriodMs]() -> Result<std::unique_ptr<LoopbackClient>, LoopbackOpenError> {
        auto opened = WasapiLoopbackClient::Open(blockPeriodMs);
        if (!opened) {
            return Unexpected<LoopbackOpenError>(std::move(opened).error());
        }
        return std::unique_ptr<LoopbackClient>(std::move(*opened));
    };
}

} // namespace levora
