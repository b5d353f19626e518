#include "common/MainThreadCalls.h"

#include <utility>

namespace levora {

MainThreadCalls::MainThreadCalls() : mainThread_(std::this_thread::get_id()) {}

MainThreadCalls::~MainThreadCalls() {
    Shutdown();
}

void MainThreadCalls::SetWakeHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    wakeHook_ = std::move(hook);
}

bool MainThreadCalls::Synchronize(std::function<void()> fn) {
    if (std::this_thread::get_id() == mainThread_) {
        fn();
        return true;
    }
    auto call = std::make_shared<Call>();
    call->Fn = std::move(fn);
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        if (shutDown_) {
            return false;
        }
        pending_.push_back(call);
        hook = wakeHook_;
    }
    queued_.notify_all();
    if (hook) {
        hook();
    }
    std::unique_lock lock(mutex_);
    served_.wait(lock, [&] { return call->Done; });
    if (call->Error) {
        std::rethrow_exception(call->Error);
    }
    return call->Ran;
}

void MainThreadCalls::RunCall(Call& call) {
    try {
        call.Fn();
    } catch (...) {
        call.Error = std::current_exception();
    }
}

void MainThreadCalls::ServePending() {
    std::deque<std::shared_ptr<Call>> calls;
    {
        std::lock_guard lock(mutex_);
        calls.swap(pending_);
    }
    if (calls.empty()) {
        return;
    }
    for (auto& call : calls) {
        RunCall(*call);
    }
    {
        std::lock_guard lock(mutex_);
        for (auto& call : calls) {
            call->Ran = true;
            call->Done = true;
        }
    }
    served_.notify_all();
}

void MainThreadCalls::ServeUntil(const std::function<bool()>& done) {
    for (;;) {
        ServePending();
        std::unique_lock lock(mutex_);
        if (done()) {
            return;
        }
        queued_.wait(lock, [&] { return !pending_.empty() || done(); });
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
        for (auto& call : pending_) {
            call->Done = true;
        }
        pending_.clear();
    }
    served_.notify_all();
}

} // namespace levora
