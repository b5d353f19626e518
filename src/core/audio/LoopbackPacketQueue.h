#pragma once

#include "audio/LoopbackGather.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace levora {

// Hands packets from the sound server's thread to the main thread. The producer
// pushes whole frames as they arrive; the consumer takes them one at a time as a
// LoopbackPacketSource. At most `maxFrames` frames wait: when the consumer falls
// behind, the oldest sound is dropped and the packet after the gap is marked.
class LoopbackPacketQueue : public LoopbackPacketSource {
public:
    LoopbackPacketQueue(std::int32_t bytesPerFrame, std::int32_t maxFrames);

    // Producer side, any thread. `data` null stands for `bytes` of silence; a
    // trailing partial frame is ignored.
    void Push(const std::uint8_t* data, std::size_t bytes);
    // The next packet pushed follows lost sound.
    void MarkGap();

    // Consumer side, one thread.
    bool GetNextPacketSize(std::int32_t& frames) override;
    bool GetBuffer(LoopbackPacket& packet) override;
    // Releasing 0 frames gives a packet back untaken; any other count must be the
    // packet's own.
    bool ReleaseBuffer(std::int32_t frames) override;

private:
    struct Entry {
        std::vector<std::uint8_t> Bytes;
        std::int32_t Frames = 0;
        bool Silent = false;
        bool Discontinuity = false;
    };

    const std::size_t bytesPerFrame_;
    const std::int64_t maxFrames_;
    std::mutex mutex_;
    std::deque<Entry> waiting_;
    std::int64_t waitingFrames_ = 0;
    bool gap_ = false;
    // The packet between GetBuffer and ReleaseBuffer; only the consumer touches it.
    Entry held_;
    bool holding_ = false;
};

} // namespace levora
