#pragma once

#include "platform/pulse/PulseInputGate.h"

#include <pulse/def.h>
#include <pulse/mainloop-api.h>

#include <map>

namespace levora {

// Lets a connection read from the server at most once per pacing period while
// nobody waits for an answer. Another client that records the same monitor with
// short fragments makes the server hand us a small piece every few milliseconds,
// whatever fragment size we asked for; each piece would wake the PulseAudio thread.
//
// After a wake-up has read everything the server had sent, input is held back
// until the period has passed, so what comes meanwhile is read in one go. The
// period is the shortest one the open streams ask for; without any, input is
// never held. While a Waiter exists input is never held, so an awaited answer
// comes at once; answers nobody waits for may come up to one period late.
//
// The context runs on Api(). The pacer must outlive the main loop (its timer and
// events are the loop's, freed with it). Every call requires the main loop's lock.
class PulseReadPacer {
public:
    explicit PulseReadPacer(pa_mainloop_api* loop);
    PulseReadPacer(const PulseReadPacer&) = delete;
    PulseReadPacer& operator=(const PulseReadPacer&) = delete;

    pa_mainloop_api* Api() { return gate_.Api(); }

    // A stream's data is wanted once per `period`; returns an id for Unpace.
    int Pace(pa_usec_t period);
    void Unpace(int id);

    // Someone waits for an answer from the server for as long as this lives.
    class Waiter {
    public:
        explicit Waiter(PulseReadPacer& pacer);
        ~Waiter();
        Waiter(const Waiter&) = delete;
        Waiter& operator=(const Waiter&) = delete;

    private:
        PulseReadPacer& pacer_;
    };

private:
    void AfterInput(int fd);
    static void OnPeriodOver(pa_mainloop_api* loop, pa_time_event* event,
                             const struct timeval* tv, void* userdata);

    pa_mainloop_api* loop_;
    PulseInputGate gate_;
    pa_time_event* periodOver_ = nullptr;
    std::map<int, pa_usec_t> periods_;
    int nextId_ = 0;
    int waiters_ = 0;
};

} // namespace levora
