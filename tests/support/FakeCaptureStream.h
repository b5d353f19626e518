#pragma once

#include "platform/audio/CaptureStream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace levora::testing {

// What a test sees of the capture streams a device creates: it can refuse to open
// and completes buffers by hand, on whatever thread it likes.
class FakeCaptureLine : public std::enable_shared_from_this<FakeCaptureLine> {
public:
    bool failOpen = false;

    // Hands one filled buffer to the open stream's handler; false when none is open.
    bool Complete(const std::vector<std::uint8_t>& bytes) {
        std::lock_guard lock(mutex_);
        if (!handler_) {
            return false;
        }
        handler_(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        return true;
    }
    bool IsOpen() const {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(handler_);
    }
    int Opens() const {
        std::lock_guard lock(mutex_);
        return opens_;
    }
    std::int32_t BufferBytes() const {
        std::lock_guard lock(mutex_);
        return bufferBytes_;
    }
    CaptureStreamFactory Factory();

private:
    friend class FakeCaptureStream;
    mutable std::mutex mutex_;
    CaptureStream::BufferHandler handler_;
    std::int32_t bufferBytes_ = 0;
    int opens_ = 0;
};

class FakeCaptureStream : public CaptureStream {
public:
    explicit FakeCaptureStream(std::shared_ptr<FakeCaptureLine> line) : line_(std::move(line)) {}
    ~FakeCaptureStream() override { FakeCaptureStream::Stop(); }

    Status Open(std::int32_t bufferBytes, BufferHandler onBuffer) override {
        std::lock_guard lock(line_->mutex_);
        if (line_->failOpen) {
            return Fail("fake: no capture source");
        }
        ++line_->opens_;
        line_->bufferBytes_ = bufferBytes;
        line_->handler_ = std::move(onBuffer);
        return {};
    }
    // Like the real stream: waits for a completion in progress, then no more.
    void Stop() override {
        std::lock_guard lock(line_->mutex_);
        line_->handler_ = nullptr;
    }

private:
    std::shared_ptr<FakeCaptureLine> line_;
};

inline CaptureStreamFactory FakeCaptureLine::Factory() {
    return [line = shared_from_this()] { return std::make_unique<FakeCaptureStream>(line); };
}

} // namespace levora::testing
