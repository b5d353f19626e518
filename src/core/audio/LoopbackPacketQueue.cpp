/*
 * Cuts a stream of captured bytes into fixed-size packets and serves them as a packet source. Push
 * fills packets of packetFrames_ frames, and Publish queues each under mutex_, dropping the oldest
 * beyond maxFrames_ and calling the wake callback once enough frames wait. The consumer moves one
 * packet into held_, uses it outside the lock, and then releases it whole or returns it with 0
 * frames.
 */
#include "core/audio/LoopbackPacketQueue.h"

#include <algorithm>
#include <utility>

namespace levora {

// maxFrames_ is at least one packet, so Publish never drops the packet it has just queued.
LoopbackPacketQueue::LoopbackPacketQueue(std::int32_t bytesPerFrame, std::int32_t packetFrames,
                                         std::int32_t maxFrames)
    : bytesPerFrame_(static_cast<std::size_t>(std::max(bytesPerFrame, 1))),
      packetFrames_(std::max(packetFrames, 1)), maxFrames_(std::max(maxFrames, packetFrames_)) {}

void LoopbackPacketQueue::Push(const std::uint8_t* data, std::size_t bytes) {
    const std::size_t packetBytes = static_cast<std::size_t>(packetFrames_) * bytesPerFrame_;
    while (bytes > 0) {
        // Tops the tail up to one packet: with 3840-byte packets, pushing 5000 bytes publishes one
        // packet and leaves 1160 bytes in the tail.
        const std::size_t take = std::min(bytes, packetBytes - tail_.size());
        // Null data adds zeros, and a packet with no real bytes is marked Silent.
        if (data != nullptr) {
            tail_.insert(tail_.end(), data, data + take);
            data += take;
            tailHasSound_ = true;
        } else {
            tail_.insert(tail_.end(), take, 0);
        }
        bytes -= take;
        if (tail_.size() == packetBytes) {
            Entry entry;
            entry.Frames = packetFrames_;
            entry.Silent = !tailHasSound_;
            entry.Bytes = std::move(tail_);
            // A moved-from vector is not surely empty, so it is cleared.
            tail_.clear();
            tailHasSound_ = false;
            Publish(std::move(entry));
        }
    }
}

void LoopbackPacketQueue::WakeWhenWaiting(std::int32_t frames, std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wakeFrames_ = std::max(frames, 1);
    wake_ = std::move(wake);
}

std::int64_t LoopbackPacketQueue::WaitingFrames() {
    std::lock_guard lock(mutex_);
    return waitingFrames_;
}

void LoopbackPacketQueue::Publish(Entry entry) {
    std::lock_guard lock(mutex_);
    const bool wasShort = waitingFrames_ < wakeFrames_;
    waitingFrames_ += entry.Frames;
    waiting_.push_back(std::move(entry));
    bool dropped = false;
    while (waitingFrames_ > maxFrames_) {
        waitingFrames_ -= waiting_.front().Frames;
        waiting_.pop_front();
        dropped = true;
    }
    // Marks the new oldest packet so the reader knows sound was lost before it.
    if (dropped) {
        waiting_.front().Discontinuity = true;
    }
    // wasShort makes the wake fire only when the count crosses wakeFrames_, not on every later
    // packet.
    if (wake_ && wasShort && waitingFrames_ >= wakeFrames_) {
        wake_();
    }
}

bool LoopbackPacketQueue::GetNextPacketSize(std::int32_t& frames) {
    if (holding_) {
        frames = held_.Frames;
        return true;
    }
    std::lock_guard lock(mutex_);
    frames = waiting_.empty() ? 0 : waiting_.front().Frames;
    return true;
}

bool LoopbackPacketQueue::GetBuffer(LoopbackPacket& packet) {
    if (!holding_) {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            packet = LoopbackPacket{};
            return true;
        }
        held_ = std::move(waiting_.front());
        waiting_.pop_front();
        waitingFrames_ -= held_.Frames;
        holding_ = true;
    }
    packet.Data = held_.Bytes.data();
    packet.Frames = held_.Frames;
    packet.Silent = held_.Silent;
    packet.Discontinuity = held_.Discontinuity;
    return true;
}

bool LoopbackPacketQueue::ReleaseBuffer(std::int32_t frames) {
    if (!holding_) {
        // With nothing held, only a release of 0 frames succeeds.
        return frames == 0;
    }
    if (frames == 0) {
        // Untaken: it stays the next packet.
        std::lock_guard lock(mutex_);
        waitingFrames_ += held_.Frames;
        waiting_.push_front(std::move(held_));
    } else if (frames != held_.Frames) {
        return false;
    }
    held_ = Entry{};
    holding_ = false;
    return true;
}

} // namespace levora
