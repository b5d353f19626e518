#include "platform/audio/pulse/PulseCaptureStream.h"

#include <pulse/rtclock.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cstring>

namespace levora {

namespace {
constexpr std::uint32_t kFrameBytes = 4;
constexpr std::uint32_t kBytesPerSecond = 44100 * kFrameBytes;
} // namespace

Status PulseCaptureStream::Open(std::int32_t bufferBytes, BufferHandler onBuffer) {
    Stop();
    const auto requested = static_cast<std::uint32_t>(std::max(bufferBytes, 0));
    const std::uint32_t wholeFrames = requested - requested % kFrameBytes;
    if (wholeFrames == 0) {
        return Fail("PulseAudio: capture buffer too small");
    }
    Result<std::shared_ptr<PulseConnection>> connection = PulseConnection::Shared();
    if (!connection) {
        return Unexpected(std::move(connection).error());
    }
    onBuffer_ = std::move(onBuffer);
    bufferBytes_ = wholeFrames;
    pending_.assign(2 * static_cast<std::size_t>(wholeFrames), 0);
    filled_ = 0;
    lastCompletion_ = 0;

    PulseRecordStream::Options options;
    options.name = "Levora stereo mixer";
    options.spec = {PA_SAMPLE_S16LE, kBytesPerSecond / kFrameBytes, 2};
    options.buffer.maxlength = static_cast<std::uint32_t>(-1);
    options.buffer.fragsize = requested;
    options.buffer.tlength = static_cast<std::uint32_t>(-1);
    options.buffer.prebuf = static_cast<std::uint32_t>(-1);
    options.buffer.minreq = static_cast<std::uint32_t>(-1);
    options.flags = PA_STREAM_ADJUST_LATENCY;
    // When another client makes the server send short fragments, reads are paced.
    // Two reads must span the spacing between buffers (three quarters of one) but
    // less than a whole buffer, or buffers would fall behind the sound and the
    // oldest be dropped: two fifths of a buffer keeps both with room for delays.
    options.dataWantedEvery = wholeFrames * PA_USEC_PER_SEC * 2 / (5 * kBytesPerSecond);
    Result<std::unique_ptr<PulseRecordStream>> stream = PulseRecordStream::Open(
        std::move(*connection), options,
        [this](const void* data, std::size_t bytes) { Gather(data, bytes); },
        [this] { CompleteOneBuffer(); });
    if (!stream) {
        return Unexpected(std::move(stream).error());
    }
    stream_ = std::move(*stream);
    return {};
}

void PulseCaptureStream::Stop() {
    stream_.reset();
}

void PulseCaptureStream::Gather(const void* data, std::size_t bytes) {
    const auto* source = static_cast<const std::uint8_t*>(data);
    if (bytes >= pending_.size()) {
        if (source != nullptr) {
            source += bytes - pending_.size();
        }
        bytes = pending_.size();
        filled_ = 0;
    } else if (filled_ + bytes > pending_.size()) {
        const std::size_t drop = filled_ + bytes - pending_.size();
        std::memmove(pending_.data(), pending_.data() + drop, filled_ - drop);
        filled_ -= drop;
    }
    // A hole in the stream is heard as silence, so blocks keep their pace.
    if (source != nullptr) {
        std::memcpy(pending_.data() + filled_, source, bytes);
    } else {
        std::memset(pending_.data() + filled_, 0, bytes);
    }
    filled_ += bytes;
}

void PulseCaptureStream::CompleteOneBuffer() {
    if (filled_ < bufferBytes_) {
        return;
    }
    // Wake-ups come in bursts now and then; a buffer that follows the last one
    // within three quarters of a buffer's time waits for the next wake-up, unless
    // there is no room left.
    const pa_usec_t now = pa_rtclock_now();
    const pa_usec_t minSpacing = bufferBytes_ * PA_USEC_PER_SEC * 3 / (4 * kBytesPerSecond);
    if (filled_ < pending_.size() && now - lastCompletion_ < minSpacing) {
        return;
    }
    lastCompletion_ = now;
    onBuffer_(pending_.data(), static_cast<std::int32_t>(bufferBytes_));
    filled_ -= bufferBytes_;
    std::memmove(pending_.data(), pending_.data() + bufferBytes_, filled_);
}

CaptureStreamFactory PulseCaptureStreamFactory() {
    return [] { return std::make_unique<PulseCaptureStream>(); };
}

} // namespace levora
