#pragma once

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

#include <functional>
#include <memory>
#include <string>

namespace levora {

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
// environment (PULSE_SERVER, or the user's default). The connection is not
// re-established by itself: once the server goes away IsReady() stays false, and
// the owner connects anew. Streams and endpoint objects share it by shared_ptr so
// it outlives them.
class PulseConnection {
public:
    // Connects within timeoutMs; never spawns a server. On failure returns null and
    // puts a readable reason into `error`.
    static std::shared_ptr<PulseConnection> Connect(const std::string& clientName,
                                                    std::string& error,
                                                    int timeoutMs = kPulseConnectTimeoutMs);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_threaded_mainloop* Mainloop() const { return mainloop_; }
    pa_context* Context() const { return context_; }

    // The following require the lock (PulseLock on Mainloop()).
    bool IsReady() const;
    // Wakes WaitUntil; callbacks whose results a waiter looks for end with it.
    void Signal() const;
    // Waits until done() holds, the context stops being ready, or timeoutMs pass.
    // Returns done().
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
    // Waits for an operation to finish; false when it was cancelled, timed out (it is
    // then cancelled, so its callback never runs) or could not be started (null).
    bool Await(const PulseOperation& operation, int timeoutMs = kPulseOperationTimeoutMs);
    // Text of the context's last error, for messages.
    std::string LastErrorText() const;

private:
    PulseConnection() = default;

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
};

} // namespace levora
