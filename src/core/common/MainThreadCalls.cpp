#include "core/common/MainThreadCalls.h"

#include <utility>

namespace levora {

namespace {
// Room for every worker's call at once; more only grows the queue.
constexpr std::size_t kExpectedWorkers = 4;
} // namespace

// The constructing thread becomes the main thread that Synchronize compares against.
MainThreadCalls::MainThreadCalls() : mainThread_(std::this_thread::get_id()) {
    pending_.reserve(kExpectedWorkers);
}

MainThreadCalls::~MainThreadCalls() {
    Shutdown();
}

void MainThreadCalls::SetWakeHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    wakeHook_ = std::move(hook);
}

bool MainThreadCalls::Synchronize(std::function<void()> fn) {
    if (std::this_thread::get_id() == mainThread_) {
        // Running at once keeps the main thread from waiting on itself, which would never end.
        fn();
        return true;
    }
    Call call;
    call.Fn = std::move(fn);
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        if (shutDown_) {
            return false;
        }
        pending_.push_back(&call);
        // The hook is copied here and called after the lock is released, so it runs without mutex_
        // held.
        hook = wakeHook_;
    }
    queued_.notify_all();
    if (hook) {
        hook();
    }
    std::unique_lock lock(mutex_);
    // Done comes from ServePending with Ran set, or from Shutdown with Ran false, which makes this
    // return false.
    served_.wait(lock, [&] { return call.Done; });
    if (call.Error) {
        std::rethrow_exception(call.Error);
    }
    return call.Ran;
}

void MainThreadCalls::RunCall(Call& call) {
    try {
        call.Fn();
    } catch (...) {
        // Kept for the worker, which rethrows it, while the main thread goes on serving.
        call.Error = std::current_exception();
    }
}

MainThreadCalls::Call* MainThreadCalls::TakeNext() {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) {
        return nullptr;
    }
    Call* call = pending_.front();
    // Oldest first, so calls run in the order they were queued.
    pending_.erase(pending_.begin());
    return call;
}

void MainThreadCalls::ServePending() {
    // One at a time: a call that serves the queue itself finds the rest still queued.
    while (Call* call = TakeNext()) {
        RunCall(*call);
        {
            std::lock_guard lock(mutex_);
            call->Ran = true;
            // Once this lock is released the worker may return and destroy the call, so it is not
            // touched again.
            call->Done = true;
        }
        served_.notify_all();
    }
}

void MainThreadCalls::ServeUntil(const std::function<bool()>& done) {
    for (;;) {
        ServePending();
        std::unique_lock lock(mutex_);
        if (done()) {
            return;
        }
        queued_.wait(lock, [&] { return !pending_.empty() || done(); });
        // Woken with nothing queued means done() turned true.
        if (pending_.empty()) {
            return;
        }
    }
}

void MainThreadCalls::Notify() {
    { std::lock_guard lock(mutex_); }
    queued_.notify_all();
}

void MainThreadCalls::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        shutDown_ = true;
        // Queued calls are released with Ran false; a call already taken by ServePending still
        // runs.
        for (Call* call : pending_) {
            call->Done = true;
        }
        pending_.clear();
    }
    served_.notify_all();
}

} // namespace levora
