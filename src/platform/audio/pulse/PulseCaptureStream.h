#pragma once

#include "audio/CaptureStream.h"
#include "pulse/PulseRecordStream.h"

#include <vector>

namespace levora {

// Records the server's default source (the "stereo mixer": with a null or monitor
// source as default, what is played) as 44100 Hz s16le stereo. The server's
// fragments are gathered into whole-frame buffers so that every buffer starts on a
// left sample.
class PulseCaptureStream : public CaptureStream {
public:
    bool Open(std::int32_t bufferBytes, BufferHandler onBuffer, std::string& error) override;
    void Stop() override;

private:
    void Gather(const void* data, std::size_t bytes);

    std::unique_ptr<PulseRecordStream> stream_;
    BufferHandler onBuffer_;
    std::vector<std::uint8_t> buffer_;
    std::size_t filled_ = 0;
};

CaptureStreamFactory PulseCaptureStreamFactory();

} // namespace levora
