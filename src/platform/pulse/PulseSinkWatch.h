#pragma once

#include "platform/pulse/PulseRequests.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop-api.h>
#include <pulse/volume.h>

#include <cstdint>
#include <functional>
#include <map>

namespace levora {

class PulseConnection;

// Follows the volume and mute of sinks for everyone on one connection, with one
// query per change event however many listen. A change that this process's own
// write explains is not queried at all: the writer hands the listeners what it
// wrote. Because the server merges queued events for the same sink, another
// program's change may hide in the event of our write; a query half a second
// after such an event catches it.
//
// Every call requires the main loop's lock; listeners run with it held, on the
// PulseAudio thread or on the thread that reports its own write, and must not
// follow or unfollow.
class PulseSinkWatch {
public:
    using Listener = std::function<void(const pa_cvolume& volume, bool muted)>;

    static constexpr int kCheckAfterOwnChangeMs = 500;

    explicit PulseSinkWatch(PulseConnection& connection) : connection_(connection) {}
    ~PulseSinkWatch();
    PulseSinkWatch(const PulseSinkWatch&) = delete;
    PulseSinkWatch& operator=(const PulseSinkWatch&) = delete;

    // The listener hears every later state of `sink`; a query brings the current one.
    int Follow(std::uint32_t sink, Listener listener);
    void Unfollow(int id);
    // Call before sending a volume or mute write to `sink`, so its event is known.
    void ExpectOwnChange(std::uint32_t sink);
    // The server accepted the write: every listener of `sink` hears the new state.
    void TakeOwnChange(std::uint32_t sink, const pa_cvolume& volume, bool muted);
    // What listeners were told of `sink` may be wrong (a write was refused): ask.
    void Recheck(std::uint32_t sink) { Query(sink); }
    // A sink event from the connection's subscription.
    void OnSinkEvent(pa_subscription_event_type_t event, std::uint32_t sink);

    // Sink queries sent so far, for tests.
    std::uint64_t QueriesSent() const { return queriesSent_; }

private:
    struct SinkState {
        // Own writes whose change event has not come yet.
        int expectedEvents = 0;
        // Own writes accepted so far, and their count when the last query was sent:
        // an answer to a query older than a write may hold the state before it.
        std::uint64_t ownChanges = 0;
        std::uint64_t ownChangesAtQuery = 0;
        pa_time_event* check = nullptr;
    };

    void Query(std::uint32_t sink);
    void ArmCheck(std::uint32_t sink, SinkState& state);
    void Tell(std::uint32_t sink, const pa_cvolume& volume, bool muted);
    static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol,
                           void* userdata);
    static void OnCheck(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                        void* userdata);

    struct Follower {
        std::uint32_t sink;
        Listener listener;
    };

    PulseConnection& connection_;
    std::map<int, Follower> followers_;
    std::map<std::uint32_t, SinkState> sinks_;
    int nextFollower_ = 0;
    std::uint64_t queriesSent_ = 0;
    PulseRequests requests_;
};

} // namespace levora
