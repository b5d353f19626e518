#pragma once

#include "platform/audio/CaptureStream.h"
#include "platform/common/windows/UniqueHandle.h"

#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace levora {

// Records the default recording device (the wave mapper; the "stereo mixer"
// when the user made it the default) as 44100 Hz 16-bit stereo through waveIn,
// in two buffers that take turns. waveIn signals an event for every filled
// buffer; a thread of this stream hands it on and queues it again, since the
// driver's own callback may not call waveIn.
class WaveInCaptureStream : public CaptureStream {
public:
    ~WaveInCaptureStream() override;
    Status Open(std::int32_t bufferBytes, BufferHandler onBuffer) override;
    void Stop() override;

private:
    void Deliver();
    void Close();

    HWAVEIN waveIn_ = nullptr;
    UniqueHandle filled_;
    std::array<WAVEHDR, 2> headers_{};
    std::array<std::vector<char>, 2> buffers_;
    BufferHandler onBuffer_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

CaptureStreamFactory WaveInCaptureStreamFactory();

} // namespace levora
