#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace levora {

// Runs functions on the main thread for worker threads, and blocks each worker
// until its function has run there. The main thread serves the queue in
// ServePending(); the wake hook lets the application schedule that call from
// its own event loop. Construct it on the main thread. A call lives on its
// worker's stack while the worker waits, so queuing one allocates nothing.
class MainThreadCalls {
public:
    MainThreadCalls();
    ~MainThreadCalls();
    MainThreadCalls(const MainThreadCalls&) = delete;
    MainThreadCalls& operator=(const MainThreadCalls&) = delete;

    // Called (on the worker) after each enqueue; it must be thread-safe and
    // must not block, e.g. post an event that calls ServePending().
    void SetWakeHook(std::function<void()> hook);

    // Runs fn on the main thread and returns true once it has run; an exception
    // thrown by fn is rethrown here. Called on the main thread, fn runs at once.
    // Returns false without running fn when the queue is shut down.
    bool Synchronize(std::function<void()> fn);

    // Main thread: runs queued calls until none is left.
    void ServePending();

    // Main thread: serves calls until `done` turns true. `done` is checked
    // whenever a call arrives or Notify() is called, under the queue's lock,
    // so it must not call back into the queue.
    void ServeUntil(const std::function<bool()>& done);

    // Wakes ServeUntil so it checks its condition again (any thread).
    void Notify();

    // Refuses further calls; queued ones return false to their callers.
    void Shutdown();

private:
    struct Call {
        std::function<void()> Fn;
        std::exception_ptr Error;
        bool Done = false;
        bool Ran = false;
    };

    void RunCall(Call& call);
    // Takes the oldest queued call off the queue; null when there is none.
    Call* TakeNext();

    const std::thread::id mainThread_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable served_;
    std::vector<Call*> pending_;
    std::function<void()> wakeHook_;
    bool shutDown_ = false;
};

} // namespace levora
