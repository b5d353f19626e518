/*
 * Keeps per-sink bookkeeping for volume followers on one connection. A change event for a sink
 * either uses up an expected own-write event and arms a one-shot timer for a later query, or
 * starts a query if someone follows that sink. A query's answer is passed on only if no own write
 * was accepted after the query went out; otherwise the sink is queried again. Own writes reported
 * through TakeOwnChange go straight to the followers.
 */
#include "platform/pulse/PulseSinkWatch.h"

#include "platform/pulse/PulseConnection.h"

#include <pulse/rtclock.h>
#include <pulse/timeval.h>

namespace levora {

// Pending check timers are freed, then running queries are cancelled, so neither OnCheck nor
// OnSinkInfo reaches a freed object.
PulseSinkWatch::~PulseSinkWatch() {
    pa_mainloop_api* api = connection_.Api();
    for (auto& [sink, state] : sinks_) {
        if (state.check != nullptr) {
            api->time_free(state.check);
        }
    }
    requests_.CancelAll();
}

int PulseSinkWatch::Follow(std::uint32_t sink, Listener listener) {
    // Ids count up from 0 and are never reused. The first query's answer goes to every follower of
    // the sink, not only the new one.
    const int id = nextFollower_++;
    followers_.emplace(id, Follower{sink, std::move(listener)});
    Query(sink);
    return id;
}

void PulseSinkWatch::Unfollow(int id) {
    followers_.erase(id);
}

void PulseSinkWatch::ExpectOwnChange(std::uint32_t sink) {
    // operator[] creates the sink's state on first use; entries are never erased.
    ++sinks_[sink].expectedEvents;
}

void PulseSinkWatch::TakeOwnChange(std::uint32_t sink, const pa_cvolume& volume, bool muted) {
    // Bumping ownChanges voids any query already in flight, so its answer leads to a new query.
    ++sinks_[sink].ownChanges;
    Tell(sink, volume, muted);
}

void PulseSinkWatch::OnSinkEvent(pa_subscription_event_type_t event, std::uint32_t sink) {
    // Only change events count; new and remove events are ignored.
    if ((event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE) {
        return;
    }
    const auto found = sinks_.find(sink);
    // Example: two writes were expected and one merged event comes; the count drops to 1, a timer
    // is armed, and after 500 ms OnCheck resets the count to 0 and queries.
    if (found != sinks_.end() && found->second.expectedEvents > 0) {
        --found->second.expectedEvents;
        ArmCheck(sink, found->second);
        return;
    }
    // At most one query per event however many follow; unfollowed sinks are never queried.
    for (const auto& [id, follower] : followers_) {
        if (follower.sink == sink) {
            Query(sink);
            return;
        }
    }
}

void PulseSinkWatch::Query(std::uint32_t sink) {
    SinkState& state = sinks_[sink];
    state.ownChangesAtQuery = state.ownChanges;
    ++queriesSent_;
    // Added to requests_ so the destructor can cancel it; a null operation is ignored there.
    requests_.Add(pa_context_get_sink_info_by_index(connection_.Context(), sink, OnSinkInfo, this));
}

void PulseSinkWatch::ArmCheck(std::uint32_t sink, SinkState& state) {
    // A timer already pending covers several own events.
    if (state.check != nullptr) {
        return;
    }
    state.check = pa_context_rttime_new(
        connection_.Context(),
        pa_rtclock_now() + static_cast<pa_usec_t>(kCheckAfterOwnChangeMs) * PA_USEC_PER_MSEC,
        OnCheck, this);
    // Without a timer the event cannot be left unread.
    if (state.check == nullptr) {
        // With the expectations dropped, later events for this sink are queried normally.
        state.expectedEvents = 0;
        Query(sink);
    }
}

void PulseSinkWatch::OnCheck(pa_mainloop_api* api, pa_time_event* event,
                             const struct timeval* /*tv*/, void* userdata) {
    auto* self = static_cast<PulseSinkWatch*>(userdata);
    // The timer fires once and is freed here; clearing state.check stops the destructor from
    // freeing it again.
    api->time_free(event);
    for (auto& [sink, state] : self->sinks_) {
        if (state.check == event) {
            state.check = nullptr;
            // Events still expected may be lost or merged; the answer settles it.
            state.expectedEvents = 0;
            self->Query(sink);
            return;
        }
    }
}

void PulseSinkWatch::OnSinkInfo(pa_context* /*context*/, const pa_sink_info* info, int eol,
                                void* userdata) {
    // A nonzero eol ends the list and a null info means an error; an invalid volume is never
    // passed on.
    if (eol != 0 || info == nullptr || !pa_cvolume_valid(&info->volume)) {
        return;
    }
    auto* self = static_cast<PulseSinkWatch*>(userdata);
    SinkState& state = self->sinks_[info->index];
    // Asked before our latest write: the answer may predate it, so ask again.
    if (state.ownChangesAtQuery != state.ownChanges) {
        self->Query(info->index);
        return;
    }
    self->Tell(info->index, info->volume, info->mute != 0);
}

// followers_ is iterated here, which is why listeners must not follow or unfollow.
void PulseSinkWatch::Tell(std::uint32_t sink, const pa_cvolume& volume, bool muted) {
    for (const auto& [id, follower] : followers_) {
        if (follower.sink == sink) {
            follower.listener(volume, muted);
        }
    }
}

} // namespace levora
