#include "audio/LoopbackPacketQueue.h"

#include <algorithm>
#include <utility>

namespace levora {

LoopbackPacketQueue::LoopbackPacketQueue(std::int32_t bytesPerFrame, std::int32_t maxFrames)
    : bytesPerFrame_(static_cast<std::size_t>(std::max(bytesPerFrame, 1))),
      maxFrames_(std::max(maxFrames, 1)) {}

void LoopbackPacketQueue::Push(const std::uint8_t* data, std::size_t bytes) {
    const std::size_t frames = bytes / bytesPerFrame_;
    if (frames == 0) {
        return;
    }
    Entry entry;
    entry.Frames = static_cast<std::int32_t>(
        std::min<std::size_t>(frames, static_cast<std::size_t>(INT32_MAX)));
    entry.Silent = data == nullptr;
    if (data != nullptr) {
        entry.Bytes.assign(data, data + static_cast<std::size_t>(entry.Frames) * bytesPerFrame_);
    }
    std::lock_guard lock(mutex_);
    entry.Discontinuity = std::exchange(gap_, false);
    waitingFrames_ += entry.Frames;
    waiting_.push_back(std::move(entry));
    bool dropped = false;
    while (waitingFrames_ > maxFrames_ && waiting_.size() > 1) {
        waitingFrames_ -= waiting_.front().Frames;
        waiting_.pop_front();
        dropped = true;
    }
    if (dropped) {
        waiting_.front().Discontinuity = true;
    }
}

void LoopbackPacketQueue::MarkGap() {
    std::lock_guard lock(mutex_);
    gap_ = true;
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
    packet.Data = held_.Bytes.empty() ? nullptr : held_.Bytes.data();
    packet.Frames = held_.Frames;
    packet.Silent = held_.Silent;
    packet.Discontinuity = held_.Discontinuity;
    return true;
}

bool LoopbackPacketQueue::ReleaseBuffer(std::int32_t frames) {
    if (!holding_) {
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
