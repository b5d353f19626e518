/*
 * Checks MainThreadCalls. On a worker thread, Synchronize blocks until the main thread runs the
 * call through ServePending or ServeUntil. On the constructing thread it runs the call at once.
 * Exceptions reach the worker, and after Shutdown calls return false without running. WakeCounter
 * hooks the wake signal so a test can wait until a call is queued.
 */
#include "core/common/MainThreadCalls.h"
#include "WakeCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace levora {
namespace {
using testing::WakeCounter;

TEST(MainThreadCalls, WorkerCallRunsOnTheMainThreadWhenServed) {
    MainThreadCalls calls;
    WakeCounter wakes(calls);
    std::thread::id ranOn;
    auto worker = std::async(std::launch::async, [&] {
        return calls.Synchronize([&] { ranOn = std::this_thread::get_id(); });
    });
    // Waits until the call is queued, so ServePending has something to run.
    ASSERT_TRUE(wakes.WaitFor(1));
    // A short wait must time out, which shows the worker is still blocked.
    EXPECT_EQ(worker.wait_for(std::chrono::milliseconds(2)), std::future_status::timeout)
        << "Synchronize must block until the main thread serves it";
    calls.ServePending();
    EXPECT_TRUE(worker.get());
    // The function ran on the test thread, not the worker.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadCalls, MainThreadCallRunsAtOnce) {
    MainThreadCalls calls;
    bool ran = false;
    EXPECT_TRUE(calls.Synchronize([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(MainThreadCalls, ExceptionReachesTheWorker) {
    MainThreadCalls calls;
    WakeCounter wakes(calls);
    auto worker = std::async(std::launch::async, [&] {
        // The exception thrown on the serving thread is rethrown in the worker and surfaces
        // through the future.
        calls.Synchronize([] { throw std::runtime_error("device gone"); });
    });
    ASSERT_TRUE(wakes.WaitFor(1));
    calls.ServePending();
    EXPECT_THROW(worker.get(), std::runtime_error);
}

TEST(MainThreadCalls, ShutdownReleasesWaitingAndLaterCallsWithoutRunningThem) {
    MainThreadCalls calls;
    WakeCounter wakes(calls);
    std::atomic<int> runs{0};
    auto waiting =
        std::async(std::launch::async, [&] { return calls.Synchronize([&] { ++runs; }); });
    ASSERT_TRUE(wakes.WaitFor(1));
    // Shutdown releases the blocked worker with false.
    calls.Shutdown();
    EXPECT_FALSE(waiting.get());
    auto later = std::async(std::launch::async, [&] { return calls.Synchronize([&] { ++runs; }); });
    EXPECT_FALSE(later.get());
    // Serving after shutdown runs nothing, not even the queued call.
    calls.ServePending();
    EXPECT_EQ(runs.load(), 0);
}

TEST(MainThreadCalls, ServeUntilServesCallsUntilDone) {
    MainThreadCalls calls;
    std::atomic<bool> done{false};
    std::atomic<int> served{0};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            calls.Synchronize([&] { ++served; });
        }
        done = true;
        // Notify wakes ServeUntil so it rechecks `done`; without it, ServeUntil could keep waiting
        // after the last call.
        calls.Notify();
    });
    // Each Synchronize blocks until served, so the worker reaches `done` only after all three
    // calls have run here.
    calls.ServeUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(served.load(), 3);
}

} // namespace
} // namespace levora
