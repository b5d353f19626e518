#include "audio/pulse/PulseCaptureStream.h"

#include <algorithm>
#include <cstring>

namespace levora {

namespace {
constexpr std::uint32_t kFrameBytes = 4;
} // namespace

bool PulseCaptureStream::Open(std::int32_t bufferBytes, BufferHandler onBuffer,
                              std::string& error) {
    Stop();
    const auto requested = static_cast<std::uint32_t>(std::max(bufferBytes, 0));
    const std::uint32_t wholeFrames = requested - requested % kFrameBytes;
    if (wholeFrames == 0) {
        error = "PulseAudio: capture buffer too small";
        return false;
    }
    auto connection = PulseConnection::Connect("Levora", error);
    if (connection == nullptr) {
        return false;
    }
    onBuffer_ = std::move(onBuffer);
    buffer_.assign(wholeFrames, 0);
    filled_ = 0;

    PulseRecordStream::Options options;
    options.name = "Levora stereo mixer";
    options.spec = {PA_SAMPLE_S16LE, 44100, 2};
    // Two buffers may wait in the server before the oldest is dropped.
    options.buffer.maxlength = 2 * requested;
    options.buffer.fragsize = requested;
    options.buffer.tlength = static_cast<std::uint32_t>(-1);
    options.buffer.prebuf = static_cast<std::uint32_t>(-1);
    options.buffer.minreq = static_cast<std::uint32_t>(-1);
    options.flags = PA_STREAM_ADJUST_LATENCY;
    stream_ = PulseRecordStream::Open(
        std::move(connection), options,
        [this](const void* data, std::size_t bytes) { Gather(data, bytes); }, error);
    return stream_ != nullptr;
}

void PulseCaptureStream::Stop() {
    stream_.reset();
}

void PulseCaptureStream::Gather(const void* data, std::size_t bytes) {
    const auto* source = static_cast<const std::uint8_t*>(data);
    while (bytes > 0) {
        const std::size_t take = std::min(bytes, buffer_.size() - filled_);
        // A hole in the stream is heard as silence, so blocks keep their pace.
        if (source != nullptr) {
            std::memcpy(buffer_.data() + filled_, source, take);
            source += take;
        } else {
            std::memset(buffer_.data() + filled_, 0, take);
        }
        filled_ += take;
        bytes -= take;
        if (filled_ == buffer_.size()) {
            onBuffer_(buffer_.data(), static_cast<std::int32_t>(buffer_.size()));
            filled_ = 0;
        }
    }
}

CaptureStreamFactory PulseCaptureStreamFactory() {
    return [] { return std::make_unique<PulseCaptureStream>(); };
}

} // namespace levora
