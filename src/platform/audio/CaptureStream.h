#pragma once

#include "core/common/Result.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace levora {

// A running capture of 44100 Hz, 16-bit, stereo sound, delivered in filled buffers.
class CaptureStream {
public:
    // Called once per filled buffer, on the stream's own thread; must not throw.
    using BufferHandler = std::function<void(const std::uint8_t* bytes, std::int32_t count)>;

    virtual ~CaptureStream() = default;
    // Starts capturing into buffers of at most bufferBytes (whole frames); fails
    // with the cause when the capture cannot start.
    virtual Status Open(std::int32_t bufferBytes, BufferHandler onBuffer) = 0;
    // Stops; once it returns the handler is never called again.
    virtual void Stop() = 0;
};

using CaptureStreamFactory = std::function<std::unique_ptr<CaptureStream>()>;

} // namespace levora
