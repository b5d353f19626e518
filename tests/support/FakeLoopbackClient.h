/*
 * Fakes the loopback capture client for tests. FakeLoopbackLine holds the settings and counters a
 * test reads and writes, and its Factory hands out FakeLoopbackClient objects that all share that
 * line. Each new client marks the line open, counts the open and replaces the line's
 * LoopbackPacketQueue with one sized from the current format and packetFrames, so format changes
 * must come before the factory runs. Every packet call of the client goes to that queue, which the
 * test fills through PushFloat. Start and Stop only count their calls and fail when asked.
 */
#pragma once

#include "platform/audio/LoopbackClient.h"
#include "core/audio/LoopbackPacketQueue.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace levora::testing {

// What a test sees of the loopback clients a device opens: it sets the mix format,
// makes steps fail, and pushes packets as the sound server would.
class FakeLoopbackLine : public std::enable_shared_from_this<FakeLoopbackLine> {
public:
    // When set, the factory returns this failure kind instead of a client.
    std::optional<LoopbackOpenFailure> failOpen;
    // 48000 Hz with 2 channels of 32 bits, which makes 8 bytes per frame.
    LoopbackFormat format{48000, 2, 32};
    std::int32_t packetFrames = 480;
    bool failStart = false;
    bool failStop = false;
    bool stillDefault = true;
    // Runs inside Stop, as a client that lets events through while it stops.
    std::function<void()> onStop;
    int opens = 0;
    int starts = 0;
    int stops = 0;
    bool open = false;

    // Float frames with every sample `value`.
    void PushFloat(std::int32_t frames, float value) {
        // Writes frames times Channels samples. With 2 channels, PushFloat(480, 0.5f) pushes 960
        // floats, or 3840 bytes. It needs a queue, which exists only after a client has been
        // created.
        const std::vector<float> samples(static_cast<std::size_t>(frames * format.Channels), value);
        queue->Push(reinterpret_cast<const std::uint8_t*>(samples.data()),
                    samples.size() * sizeof(float));
    }
    LoopbackClientFactory Factory();

    std::unique_ptr<LoopbackPacketQueue> queue;
};

class FakeLoopbackClient : public LoopbackClient {
public:
    explicit FakeLoopbackClient(std::shared_ptr<FakeLoopbackLine> line) : line_(std::move(line)) {
        line_->open = true;
        ++line_->opens;
        // Frame size in bytes comes from the format, for example 2 * 32 / 8 = 8. The earlier
        // client's queue is dropped.
        line_->queue = std::make_unique<LoopbackPacketQueue>(
            line_->format.Channels * line_->format.BitsPerSample / 8, line_->packetFrames,
            line_->format.SampleRate);
    }
    // Only the flag is cleared, so the queue stays on the line after the client is gone.
    ~FakeLoopbackClient() override { line_->open = false; }

    LoopbackFormat Format() const override { return line_->format; }
    Status Start() override {
        ++line_->starts;
        return line_->failStart ? Status(Fail("fake: cannot start")) : Status();
    }
    Status Stop() override {
        if (line_->onStop) {
            // onStop runs before the counter and the failure status, so it sees stops not yet
            // incremented.
            line_->onStop();
        }
        ++line_->stops;
        return line_->failStop ? Status(Fail("fake: cannot stop")) : Status();
    }
    bool IsStillDefault() override { return line_->stillDefault; }
    void WakeWhenWaiting(std::int32_t frames, std::function<void()> wake) override {
        line_->queue->WakeWhenWaiting(frames, std::move(wake));
    }
    std::int64_t WaitingFrames() override { return line_->queue->WaitingFrames(); }
    bool GetNextPacketSize(std::int32_t& frames) override {
        return line_->queue->GetNextPacketSize(frames);
    }
    bool GetBuffer(LoopbackPacket& packet) override { return line_->queue->GetBuffer(packet); }
    bool ReleaseBuffer(std::int32_t frames) override { return line_->queue->ReleaseBuffer(frames); }

private:
    std::shared_ptr<FakeLoopbackLine> line_;
};

inline LoopbackClientFactory FakeLoopbackLine::Factory() {
    using Opened = Result<std::unique_ptr<LoopbackClient>, LoopbackOpenError>;
    // The lambda holds a shared_ptr, which keeps the line alive while the factory lives.
    // shared_from_this requires that the line is already owned by a shared_ptr when Factory is
    // called.
    return [line = shared_from_this()]() -> Opened {
        if (line->failOpen) {
            return Unexpected(LoopbackOpenError{*line->failOpen, "fake: cannot open"});
        }
        // The client is converted to the base pointer so it fits the Result type.
        return std::unique_ptr<LoopbackClient>(std::make_unique<FakeLoopbackClient>(line));
    };
}

} // namespace levora::testing
