/*
 * Keeps the default sink's name, description and the other programs' streams playing into it up to
 * date from PulseAudio. Each server or sink-input event starts a round of three chained queries
 * (server info, sink by name, sink-input list) whose callbacks fill gathering_ under the main
 * loop's lock. Finish posts a copy to receiver_, and Deliver passes it to the listener only when
 * it differs. A timer reconnects when the connection is gone, reporting an empty state until then.
 */
#include "platform/outputs/pulse/PulseOutputWatch.h"

#include "platform/common/LogCategories.h"
#include "platform/pulse/PulseConnection.h"

#include <pulse/proplist.h>

#include <unistd.h>

#include <string>

namespace levora {

namespace {

std::string Property(const pa_proplist* properties, const char* key) {
    // A null property list and an absent key both give an empty string.
    const char* value = properties != nullptr ? pa_proplist_gets(properties, key) : nullptr;
    return value != nullptr ? value : std::string();
}

// Levora's own streams never hold Levora.
bool IsOwnStream(const pa_sink_input_info& info) {
    // The property holds the process id as decimal text, so it is compared with getpid() formatted
    // the same way.
    return Property(info.proplist, PA_PROP_APPLICATION_PROCESS_ID) == std::to_string(getpid());
}

} // namespace

PulseOutputWatch::PulseOutputWatch() {
    reconnect_.setInterval(kReconnectMs);
    QObject::connect(&reconnect_, &QTimer::timeout, &receiver_, [this] { CheckConnection(); });
}

PulseOutputWatch::~PulseOutputWatch() {
    Disconnect();
}

void PulseOutputWatch::Start(Listener changed) {
    changed_ = std::move(changed);
    Connect();
    reconnect_.start();
}

void PulseOutputWatch::Connect() {
    Result<std::shared_ptr<PulseConnection>> shared = PulseConnection::Shared();
    if (!shared) {
        // Without a server the listener gets the empty state once, since Deliver drops repeats.
        Deliver({});
        return;
    }
    connection_ = *shared;
    const PulseLock lock(connection_->Mainloop());
    subscription_ = connection_->Subscribe(
        [this](pa_subscription_event_type_t event, std::uint32_t /*index*/) { OnEvent(event); });
    Refresh();
}

void PulseOutputWatch::Disconnect() {
    if (connection_ == nullptr) {
        return;
    }
    {
        const PulseLock lock(connection_->Mainloop());
        connection_->Unsubscribe(subscription_);
        // Cancelling under the lock keeps pending callbacks, which hold this, from running after
        // the watch lets go; the flags are cleared so that the next Refresh starts a new round.
        requests_.CancelAll();
        refreshing_ = false;
        refreshAgain_ = false;
    }
    connection_.reset();
}

void PulseOutputWatch::CheckConnection() {
    if (connection_ != nullptr) {
        const PulseLock lock(connection_->Mainloop());
        // A dead connection, or none at all, is dropped and asked for again on each timer tick.
        if (connection_->IsAlive()) {
            return;
        }
    }
    Disconnect();
    Connect();
}

void PulseOutputWatch::Deliver(const OutputState& state) {
    if (state == delivered_) {
        return;
    }
    delivered_ = state;
    if (changed_) {
        changed_(delivered_);
    }
}

void PulseOutputWatch::OnEvent(pa_subscription_event_type_t event) {
    // Sink events are left out: the master volume's own writes bring a stream of them.
    const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER || facility == PA_SUBSCRIPTION_EVENT_SINK_INPUT) {
        Refresh();
    }
}

void PulseOutputWatch::Refresh() {
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    // Each round starts from an empty state, so a step that fails delivers what was gathered so
    // far, with the rest empty.
    gathering_ = {};
    pa_operation* asked = pa_context_get_server_info(connection_->Context(), OnServerInfo, this);
    if (asked == nullptr) {
        qCWarning(levoraServer, "cannot ask for the default output: %s",
                  connection_->LastErrorText().c_str());
        Finish();
        return;
    }
    requests_.Add(asked);
}

void PulseOutputWatch::OnServerInfo(pa_context* context, const pa_server_info* info,
                                    void* userdata) {
    auto* self = static_cast<PulseOutputWatch*>(userdata);
    if (info == nullptr || info->default_sink_name == nullptr) {
        self->Finish();
        return;
    }
    self->gathering_.Sink = info->default_sink_name;
    pa_operation* asked =
        pa_context_get_sink_info_by_name(context, info->default_sink_name, OnSinkInfo, self);
    if (asked == nullptr) {
        qCWarning(levoraServer, "cannot ask for the default output %s: %s", info->default_sink_name,
                  self->connection_->LastErrorText().c_str());
        self->Finish();
        return;
    }
    self->requests_.Add(asked);
}

void PulseOutputWatch::OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol,
                                  void* userdata) {
    auto* self = static_cast<PulseOutputWatch*>(userdata);
    // Rows come with eol 0, then one call with eol 1 marks the end and starts the sink-input
    // query; the sink's index is kept to filter streams.
    if (eol == 0 && info != nullptr) {
        self->gathering_.Description = info->description != nullptr ? info->description : "";
        self->sinkIndex_ = info->index;
        return;
    }
    if (eol < 0) {
        // The default sink went away meanwhile; the server's event brings the next one.
        self->Finish();
        return;
    }
    pa_operation* asked = pa_context_get_sink_input_info_list(context, OnSinkInput, self);
    if (asked == nullptr) {
        qCWarning(levoraServer, "cannot ask for the playing streams: %s",
                  self->connection_->LastErrorText().c_str());
        self->Finish();
        return;
    }
    self->requests_.Add(asked);
}

void PulseOutputWatch::OnSinkInput(pa_context* /*context*/, const pa_sink_input_info* info, int eol,
                                   void* userdata) {
    auto* self = static_cast<PulseOutputWatch*>(userdata);
    if (eol != 0) {
        self->Finish();
        return;
    }
    // Only streams on the default sink, by the index kept in OnSinkInfo, and not from this process
    // are kept.
    if (info == nullptr || info->sink != self->sinkIndex_ || IsOwnStream(*info)) {
        return;
    }
    self->gathering_.Streams.push_back(
        {.ApplicationName = Property(info->proplist, PA_PROP_APPLICATION_NAME),
         .Binary = Property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY),
         .Paused = info->corked != 0});
}

void PulseOutputWatch::Finish() {
    refreshing_ = false;
    // The state is copied into the lambda, since the next round resets gathering_ on this thread;
    // posting hands the copy to receiver_'s thread.
    QMetaObject::invokeMethod(
        &receiver_, [this, state = gathering_] { Deliver(state); }, Qt::QueuedConnection);
    // Events that came during the round were folded into refreshAgain_; one more round now picks
    // them all up.
    if (refreshAgain_) {
        refreshAgain_ = false;
        Refresh();
    }
}

} // namespace levora
