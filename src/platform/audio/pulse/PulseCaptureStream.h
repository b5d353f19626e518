#pragma once

#include "platform/audio/CaptureStream.h"
#include "platform/pulse/PulseRecordStream.h"

#include <vector>

namespace levora {

// Records the server's default source (the "stereo mixer": with a null or monitor
// source as default, what is played) as 44100 Hz s16le stereo. The server's
// fragments are gathered into whole-frame buffers so that every buffer starts on a
// left sample. Its pieces do not line up with our buffers, so one wake-up may
// complete two of them in a burst; they are spaced out, or the newest-wins
// hand-over would lose a block now and then.
class PulseCaptureStream : public CaptureStream {
public:
    Status Open(std::int32_t bufferBytes, BufferHandler onBuffer) override;
    void Stop() override;

private:
    void Gather(const void* data, std::size_t bytes);
    void CompleteOneBuffer();

    std::unique_ptr<PulseRecordStream> stream_;
    BufferHandler onBuffer_;
    std::size_t bufferBytes_ = 0;
    // Room for two buffers; beyond that the oldest sound is dropped.
    std::vector<std::uint8_t> pending_;
    std::size_t filled_ = 0;
    pa_usec_t lastCompletion_ = 0;
};

CaptureStreamFactory PulseCaptureStreamFactory();

} // namespace levora
