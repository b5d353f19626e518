/*
 * Opens one PulseAudio context on a threaded main loop and gives callers waits on it that always
 * end. Connect builds the loop, the pacer's API and the context, then starts the loop thread. It
 * waits for the context to settle, then subscribes to sink, server and sink-input events, and
 * OnEvent passes each event to the handlers in subscribers_. WaitUntil and Await block on the
 * loop's condition; Signal from callbacks or a one-off timer wakes them. A wait that runs out sets
 * stalled_, and later waits return at once until a server-info probe is answered. Apart from
 * Shared, Connect and the destructor, the methods expect the caller to hold the main loop lock.
 */
#include "platform/pulse/PulseConnection.h"

#include "platform/common/LogCategories.h"
#include "platform/pulse/PulseSinkWatch.h"

#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/introspect.h>
#include <pulse/timeval.h>

#include <mutex>

namespace levora {

namespace {

// Lives on WaitUntil's stack and is shared with the timer callback; expired is written on the loop
// thread under the lock and read by the waiter after it wakes.
struct Deadline {
    pa_threaded_mainloop* mainloop;
    bool expired;
};

// Fires once at the deadline; the signal wakes pa_threaded_mainloop_wait so the loop in WaitUntil
// sees expired.
void OnDeadline(pa_mainloop_api* /*api*/, pa_time_event* /*event*/, const struct timeval* /*tv*/,
                void* userdata) {
    auto* deadline = static_cast<Deadline*>(userdata);
    deadline->expired = true;
    pa_threaded_mainloop_signal(deadline->mainloop, 0);
}

// A state the connect wait can stop at: READY, or anything PA_CONTEXT_IS_GOOD rejects, such as
// FAILED or TERMINATED; CONNECTING, AUTHORIZING and SETTING_NAME keep it waiting.
bool IsFinal(pa_context_state_t state) {
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

// Only writes the caller's flag; no Signal is needed because Await wakes on the operation's state
// change instead.
void OnSubscribed(pa_context* /*context*/, int success, void* userdata) {
    *static_cast<bool*>(userdata) = success != 0;
}

} // namespace

// The mutex keeps two threads from both connecting. The PulseLock is held only around IsAlive,
// which reads the context state, and is released before Connect. A failed Connect clears current,
// so the next call tries again.
Result<std::shared_ptr<PulseConnection>> PulseConnection::Shared() {
    static std::mutex guard;
    // Kept also while nobody uses it: a stalled server stays known as stalled, and a
    // restart of capture does not pay for a new connection.
    static std::shared_ptr<PulseConnection> current;
    const std::lock_guard lock(guard);
    if (current != nullptr) {
        const PulseLock pulse(current->Mainloop());
        if (current->IsAlive()) {
            return current;
        }
    }
    Result<std::shared_ptr<PulseConnection>> connected = Connect("Levora");
    // On failure the old, dead connection is dropped here; it lives on only while other holders
    // keep their shared_ptr.
    current = connected ? *connected : nullptr;
    return connected;
}

Result<std::shared_ptr<PulseConnection>> PulseConnection::Connect(const std::string& clientName,
                                                                  int timeoutMs) {
    // A plain new because the constructor is private, out of make_shared's reach; each early
    // return below frees whatever was built so far through the destructor.
    std::shared_ptr<PulseConnection> connection(new PulseConnection());
    connection->mainloop_ = pa_threaded_mainloop_new();
    if (connection->mainloop_ == nullptr) {
        return Fail("PulseAudio: cannot create the main loop");
    }
    // The context runs on the pacer's API rather than the loop's own, so the pacer must exist
    // first. The destructor frees the loop in its body, before members such as pacer_ go.
    connection->pacer_ =
        std::make_unique<PulseReadPacer>(pa_threaded_mainloop_get_api(connection->mainloop_));
    connection->context_ = pa_context_new(connection->pacer_->Api(), clientName.c_str());
    if (connection->context_ == nullptr) {
        return Fail("PulseAudio: cannot create a context");
    }
    // Set before connecting so no state change is missed; the raw pointer holds because the
    // destructor clears this callback first.
    pa_context_set_state_callback(connection->context_, OnContextState, connection.get());
    // No autospawn: a missing server is reported, never started behind the user's back.
    if (pa_context_connect(connection->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return connection->FailWithLastError("PulseAudio: cannot connect to the sound server");
    }
    // From here the loop thread runs callbacks, so the context state is read only under the lock
    // taken next.
    if (pa_threaded_mainloop_start(connection->mainloop_) < 0) {
        return Fail("PulseAudio: cannot start the main loop");
    }
    PulseLock lock(connection->mainloop_);
    pa_context* context = connection->context_;
    // Example: with the default 1000 ms, a server that accepts the socket but never finishes the
    // handshake leaves the state good but not ready, and the timer ends the wait after about a
    // second. MarkStalled then does nothing, as the state is not READY.
    connection->WaitUntil([context] { return IsFinal(pa_context_get_state(context)); }, timeoutMs);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state != PA_CONTEXT_READY) {
        // Still good but not ready means the deadline, not the server, ended the wait.
        if (PA_CONTEXT_IS_GOOD(state)) {
            return Fail("PulseAudio: the sound server did not answer within " +
                        std::to_string(timeoutMs) + " ms");
        }
        return connection->FailWithLastError("PulseAudio: cannot connect to the sound server");
    }
    // Returning here drops the connection, whose destructor disconnects the context.
    if (const Status subscribed = connection->SubscribeToEvents(timeoutMs); !subscribed) {
        return Fail("PulseAudio: cannot follow the sound server's events: " + subscribed.error());
    }
    qCInfo(levoraServer, "connected to the sound server at %s (protocol %u, server's %u)",
           pa_context_get_server(context), pa_context_get_protocol_version(context),
           pa_context_get_server_protocol_version(context));
    return connection;
}

// Runs on the loop thread for each state change. wasReady_ keeps a failure during connect from
// being logged as a lost connection, since Connect reports that one itself. Every change signals,
// so the connect wait and any other WaitUntil, whose loop also stops once the state is no longer
// good, wake.
void PulseConnection::OnContextState(pa_context* context, void* userdata) {
    auto* self = static_cast<PulseConnection*>(userdata);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        self->wasReady_ = true;
    } else if (!PA_CONTEXT_IS_GOOD(state) && self->wasReady_) {
        // Lost after it was up: the server ended, restarted or dropped us.
        qCWarning(levoraServer, "connection to the sound server lost: %s",
                  pa_strerror(pa_context_errno(context)));
    }
    self->Signal();
}

// The callbacks are cleared under the lock before disconnecting, so none reaches this object while
// it is torn down, and sinkWatch_ goes before the context is released. The loop is stopped only
// after the lock is dropped, since stopping joins the loop thread.
PulseConnection::~PulseConnection() {
    if (mainloop_ == nullptr) {
        return;
    }
    if (context_ != nullptr) {
        {
            PulseLock lock(mainloop_);
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_set_subscribe_callback(context_, nullptr, nullptr);
            sinkWatch_.reset();
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
    }
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

// The sink watch is built and subscribed before the server subscription is sent, so the first sink
// events already reach it; its handler keeps only sink-facility events.
Status PulseConnection::SubscribeToEvents(int timeoutMs) {
    sinkWatch_ = std::make_unique<PulseSinkWatch>(*this);
    Subscribe([watch = sinkWatch_.get()](pa_subscription_event_type_t event, std::uint32_t index) {
        if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK) {
            watch->OnSinkEvent(event, index);
        }
    });
    pa_context_set_subscribe_callback(context_, OnEvent, this);
    bool subscribed = false;
    const PulseOperation operation(
        pa_context_subscribe(context_,
                             static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
                                                                 PA_SUBSCRIPTION_MASK_SERVER |
                                                                 PA_SUBSCRIPTION_MASK_SINK_INPUT),
                             OnSubscribed, &subscribed));
    // Await bounds the wait; subscribed is true only when the server's reply carried success.
    if (Status done = Await(operation, timeoutMs); !done) {
        return done;
    }
    if (!subscribed) {
        return FailWithLastError("subscription refused");
    }
    return {};
}

void PulseConnection::OnEvent(pa_context* /*context*/, pa_subscription_event_type_t event,
                              std::uint32_t index, void* userdata) {
    auto* self = static_cast<PulseConnection*>(userdata);
    // Handlers run in id order, which is the order they subscribed in.
    for (const auto& [id, handler] : self->subscribers_) {
        handler(event, index);
    }
}

// Ids count up from zero and are never reused; Unsubscribe with an unknown or already removed id
// does nothing.
int PulseConnection::Subscribe(SubscriptionHandler handler) {
    const int id = nextSubscriber_++;
    subscribers_.emplace(id, std::move(handler));
    return id;
}

void PulseConnection::Unsubscribe(int id) {
    subscribers_.erase(id);
}

// Ready also requires not stalled, unlike IsAlive, which stays true while stalled; Shared relies
// on that to keep a frozen connection.
bool PulseConnection::IsReady() const {
    return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY && !stalled_;
}

bool PulseConnection::IsAlive() const {
    return context_ != nullptr && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
}

// Called from WaitUntil after a timeout and from the probe's own callback. Only a READY context is
// probed, and the warning is logged once per stall. The PulseOperation drops only the local
// reference, so the request stays in flight.
void PulseConnection::MarkStalled() {
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
        return;
    }
    if (!stalled_) {
        qCWarning(levoraServer,
                  "the sound server stopped answering; waits give up at once until it answers");
    }
    stalled_ = true;
    // Any answer shows the server is back. The library gives up on a request after
    // its own long timeout (info null): then ask again.
    const PulseOperation probe(pa_context_get_server_info(
        context_,
        [](pa_context* /*context*/, const pa_server_info* info, void* userdata) {
            auto* self = static_cast<PulseConnection*>(userdata);
            // A null info means the library gave up on the request; sending a new probe keeps one
            // outstanding until the server answers.
            if (info != nullptr) {
                self->stalled_ = false;
                qCInfo(levoraServer, "the sound server answers again");
                // Wakes any waiter; with the flag cleared, later waits block normally again.
                self->Signal();
            } else {
                self->MarkStalled();
            }
        },
        this));
}

void PulseConnection::Signal() const {
    pa_threaded_mainloop_signal(mainloop_, 0);
}

// Returns at once when already done or while stalled, so a frozen server costs each caller no
// time. Otherwise a one-off timer ends the wait. Example: timeoutMs 500 puts it 500000 µs after
// pa_rtclock_now().
bool PulseConnection::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done() || stalled_) {
        return done();
    }
    // pa_threaded_mainloop_wait has no timeout of its own: a timer on the loop
    // wakes the wait at the deadline.
    Deadline deadline{mainloop_, false};
    pa_time_event* timer = pa_context_rttime_new(
        context_, pa_rtclock_now() + static_cast<pa_usec_t>(timeoutMs) * PA_USEC_PER_MSEC,
        OnDeadline, &deadline);
    // Without a timer the wait could not end on time, so it gives up at once and reports not done.
    if (timer == nullptr) {
        return false;
    }
    // Marks the pacer as having a waiter for the length of this wait; per PaceReads, reads are
    // held back only while nobody awaits an answer.
    const PulseReadPacer::Waiter waiting(*pacer_);
    while (!done() && !deadline.expired && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
        pa_threaded_mainloop_wait(mainloop_);
    }
    // Freed through the context's API, the one it was made on; deadline lives on this stack frame,
    // so the timer must go before return.
    Api()->time_free(timer);
    // Only a real timeout stalls the connection; a failed context, or done() turning true at the
    // last moment, does not.
    if (deadline.expired && !done()) {
        MarkStalled();
    }
    return done();
}

// The state callback signals through the loop pointer passed as userdata, so it needs nothing from
// this object.
Status PulseConnection::Await(const PulseOperation& operation, int timeoutMs) {
    if (!operation) {
        return FailWithLastError("the request could not be sent");
    }
    pa_operation* op = operation.Get();
    // The operation cannot finish before this: the caller holds the lock.
    pa_operation_set_state_callback(
        op,
        [](pa_operation* /*operation*/, void* userdata) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
        },
        mainloop_);
    WaitUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, timeoutMs);
    // Cleared so a later state change does not signal for a wait that has ended.
    pa_operation_set_state_callback(op, nullptr, nullptr);
    // A late answer must not reach the caller's result, which is about to go away.
    if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
        pa_operation_cancel(op);
        return Fail("the sound server did not answer in time");
    }
    // Any other end than DONE is taken as a failure; the context's last error gives the reason.
    if (pa_operation_get_state(op) != PA_OPERATION_DONE) {
        return FailWithLastError("the request was cancelled");
    }
    return {};
}

std::string PulseConnection::LastErrorText() const {
    return pa_strerror(pa_context_errno(context_));
}

Unexpected<std::string> PulseConnection::FailWithLastError(const std::string& step) const {
    return Fail(step + ": " + LastErrorText());
}

} // namespace levora
