#pragma once

#include "core/audio/LoopbackGather.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace levora {

// Hands sound from the sound server's thread to the main thread in packets of
// `packetFrames` frames. The producer pushes sound as it arrives; only whole
// packets become visible, and the consumer takes them one at a time as a
// LoopbackPacketSource. At most `maxFrames` frames wait: when the consumer falls
// behind, the oldest packets are dropped and the packet after the gap is marked.
class LoopbackPacketQueue : public LoopbackPacketSource {
public:
    LoopbackPacketQueue(std::int32_t bytesPerFrame, std::int32_t packetFrames,
                        std::int32_t maxFrames);

    // Producer side, one thread at a time. `data` null stands for `bytes` of
    // silence; a packet made of silence alone is marked silent.
    void Push(const std::uint8_t* data, std::size_t bytes);

    // `wake` runs on the producer's thread each time the frames waiting reach
    // `frames` from below; it must not block.
    void WakeWhenWaiting(std::int32_t frames, std::function<void()> wake);
    std::int64_t WaitingFrames();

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

    void Publish(Entry entry);

    const std::size_t bytesPerFrame_;
    const std::int32_t packetFrames_;
    const std::int64_t maxFrames_;
    // The packet being filled; only the producer touches it.
    std::vector<std::uint8_t> tail_;
    bool tailHasSound_ = false;
    std::mutex mutex_;
    std::deque<Entry> waiting_;
    std::int64_t waitingFrames_ = 0;
    std::int64_t wakeFrames_ = 0;
    std::function<void()> wake_;
    // The packet between GetBuffer and ReleaseBuffer; only the consumer touches it.
    Entry held_;
    bool holding_ = false;
};

} // namespace levora
