#pragma once

#include "core/common/MainThreadCalls.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace levora::testing {

// Counts wake-ups so a test can wait until a worker has queued a call.
class WakeCounter {
public:
    explicit WakeCounter(MainThreadCalls& calls) {
        calls.SetWakeHook([this] {
            std::lock_guard lock(mutex_);
            ++wakes_;
            changed_.notify_all();
        });
    }
    int Count() {
        std::lock_guard lock(mutex_);
        return wakes_;
    }
    bool WaitFor(int wakes) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return wakes_ >= wakes; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int wakes_ = 0;
};

} // namespace levora::testing
