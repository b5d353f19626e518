#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace levora::testing {

// Polls `done` every 10 ms for up to `limitMs`; returns its last answer.
inline bool WaitFor(const std::function<bool()>& done, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace levora::testing
