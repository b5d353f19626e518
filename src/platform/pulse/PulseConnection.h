#pragma once

#include "core/common/Result.h"
#include "platform/pulse/PulseReadPacer.h"

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

#include <pulse/subscribe.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace levora {

class PulseSinkWatch;

// Every wait on the sound server is bounded: a server that hangs or vanishes must
// never stall the main thread for longer than this.
constexpr int kPulseConnectTimeoutMs = 1000;
constexpr int kPulseOperationTimeoutMs = 500;

// Holds the threaded main loop's lock for its scope. Never take it inside a
// PulseAudio callback: callbacks already run with the lock held.
class PulseLock {
public:
    explicit PulseLock(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) {
        pa_threaded_mainloop_lock(mainloop_);
    }
    ~PulseLock() { pa_threaded_mainloop_unlock(mainloop_); }
    PulseLock(const PulseLock&) = delete;
    PulseLock& operator=(const PulseLock&) = delete;

private:
    pa_threaded_mainloop* mainloop_;
};

// Owns one pa_operation reference and always gives it back.
class PulseOperation {
public:
    explicit PulseOperation(pa_operation* operation) : operation_(operation) {}
    ~PulseOperation() {
        if (operation_ != nullptr) {
            pa_operation_unref(operation_);
        }
    }
    PulseOperation(const PulseOperation&) = delete;
    PulseOperation& operator=(const PulseOperation&) = delete;

    pa_operation* Get() const { return operation_; }
    explicit operator bool() const { return operation_ != nullptr; }

private:
    pa_operation* operation_;
};

// A threaded main loop with one context connected to the sound server named by the
// environment (PULSE_SERVER, or the user's default), subscribed to sink, sink input and server
// events. The connection is not re-established by itself: once the server goes away
// IsReady() stays false, and the owners connect anew. Streams and endpoint objects
// share it by shared_ptr so it outlives them.
//
// A server that stops answering (frozen, not gone) marks the connection stalled at
// the first wait that runs out: from then on IsReady() is false and waits return at
// once, so no caller blocks again, until the server answers a probe.
class PulseConnection {
public:
    // Called on the PulseAudio thread with the lock held.
    using SubscriptionHandler =
        std::function<void(pa_subscription_event_type_t event, std::uint32_t index)>;

    // The process's connection, shared by every stream and the master volume: the
    // current one while its context lives (also while stalled), else a new one. It
    // lives until the process ends or the server goes away.
    static Result<std::shared_ptr<PulseConnection>> Shared();
    // Connects within timeoutMs; never spawns a server. The failure holds the
    // step and the server's or library's reason.
    static Result<std::shared_ptr<PulseConnection>> Connect(const std::string& clientName,
                                                            int timeoutMs = kPulseConnectTimeoutMs);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_threaded_mainloop* Mainloop() const { return mainloop_; }
    pa_context* Context() const { return context_; }
    // The API the context runs on: events made through the context (such as
    // pa_context_rttime_new timers) are freed through it.
    pa_mainloop_api* Api() const { return pacer_->Api(); }

    // The following require the lock (PulseLock on Mainloop()).
    // Connected and answering.
    bool IsReady() const;
    // The context has not failed: the server may still answer.
    bool IsAlive() const;
    // Sink, sink input and server events go to `handler` until Unsubscribe(id).
    int Subscribe(SubscriptionHandler handler);
    void Unsubscribe(int id);
    // Wakes WaitUntil; callbacks whose results a waiter looks for end with it.
    void Signal() const;
    // Waits until done() holds, the context stops being ready, or timeoutMs pass.
    // Returns done().
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
    // Waits for an operation to finish; fails when it was cancelled, timed out (it
    // is then cancelled, so its callback never runs) or could not be started (null).
    Status Await(const PulseOperation& operation, int timeoutMs = kPulseOperationTimeoutMs);
    // A stream's data is wanted once per `period`: reads from the server may then
    // wait up to the shortest period asked for while nobody awaits an answer.
    // Returns an id for StopPacing.
    int PaceReads(pa_usec_t period) { return pacer_->Pace(period); }
    void StopPacing(int id) { pacer_->Unpace(id); }
    // Text of the context's last error, for messages.
    std::string LastErrorText() const;
    // A failure of `step`, with the context's last error as the reason.
    Unexpected<std::string> FailWithLastError(const std::string& step) const;
    // The volume and mute of sinks, followed for everyone on this connection.
    PulseSinkWatch& SinkWatch() const { return *sinkWatch_; }

private:
    PulseConnection() = default;
    Status SubscribeToEvents(int timeoutMs);
    void MarkStalled();
    static void OnContextState(pa_context* context, void* userdata);
    static void OnEvent(pa_context* context, pa_subscription_event_type_t event,
                        std::uint32_t index, void* userdata);

    pa_threaded_mainloop* mainloop_ = nullptr;
    // Outlives the main loop, which frees its events last.
    std::unique_ptr<PulseReadPacer> pacer_;
    pa_context* context_ = nullptr;
    std::map<int, SubscriptionHandler> subscribers_;
    std::unique_ptr<PulseSinkWatch> sinkWatch_;
    int nextSubscriber_ = 0;
    bool stalled_ = false;
    // The context was ready once: a later failure is a lost connection.
    bool wasReady_ = false;
};

} // namespace levora
