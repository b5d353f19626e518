/*
 * Tells a listener whether anything plays on the output that is heard: the default sink, or the
 * sink whose monitor is the default source. Open subscribes on the shared connection and asks
 * once, and each server, sink-input or sink add/remove event asks again. An ask looks up the sink,
 * then lists sink inputs and counts the uncorked ones on that sink. An ask arriving while one runs
 * sets askAgain_, so only the latest answer reaches the listener. A failure to look up or list
 * reports playing.
 */
#include "platform/pulse/PulseOutputActivity.h"

#include "platform/common/LogCategories.h"

namespace levora {

Result<std::unique_ptr<PulseOutputActivity>>
PulseOutputActivity::Open(Heard heard, OutputActivityListener listener) {
    std::unique_ptr<PulseOutputActivity> self(new PulseOutputActivity(heard, std::move(listener)));
    Result<std::shared_ptr<PulseConnection>> connection = PulseConnection::Shared();
    if (!connection) {
        return Unexpected(std::move(connection).error());
    }
    self->connection_ = std::move(*connection);
    PulseLock lock(self->connection_->Mainloop());
    // The handler keeps a raw pointer; the destructor unsubscribes under the lock before this
    // object is freed.
    PulseOutputActivity* raw = self.get();
    self->subscription_ =
        self->connection_->Subscribe([raw](pa_subscription_event_type_t event,
                                           std::uint32_t /*index*/) { raw->OnEvent(event); });
    // Ask needs the lock held here; the first answer comes from a loop-thread callback, or at once
    // here if the request cannot be sent.
    self->Ask();
    return self;
}

PulseOutputActivity::~PulseOutputActivity() {
    if (connection_ != nullptr) {
        PulseLock lock(connection_->Mainloop());
        connection_->Unsubscribe(subscription_);
        // The requests added by Ask and AskStreams are cancelled under the lock, before the
        // callbacks' userdata goes.
        requests_.CancelAll();
    }
}

bool PulseOutputActivity::IsHealthy() {
    PulseLock lock(connection_->Mainloop());
    return connection_->IsReady();
}

void PulseOutputActivity::OnEvent(pa_subscription_event_type_t event) {
    const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // A sink's change events are mostly its volume: they do not move streams.
    const bool sinkCameOrWent =
        facility == PA_SUBSCRIPTION_EVENT_SINK && type != PA_SUBSCRIPTION_EVENT_CHANGE;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER || facility == PA_SUBSCRIPTION_EVENT_SINK_INPUT ||
        sinkCameOrWent) {
        Ask();
    }
}

void PulseOutputActivity::Ask() {
    // Example: three events during one lookup set askAgain_ once; when the lookup ends, Tell
    // starts one new ask instead of telling the listener.
    if (asking_) {
        askAgain_ = true;
        return;
    }
    asking_ = true;
    askAgain_ = false;
    // Reset so a sink from an earlier ask is never reused.
    sinkFound_ = false;
    sink_ = PA_INVALID_INDEX;
    pa_context* context = connection_->Context();
    // @DEFAULT_SINK@ and @DEFAULT_SOURCE@ name the server's current defaults, so a changed default
    // is followed without tracking it.
    pa_operation* operation =
        heard_ == Heard::DefaultSink
            ? pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", OnSink, this)
            : pa_context_get_source_info_by_name(context, "@DEFAULT_SOURCE@", OnSource, this);
    if (operation == nullptr) {
        Tell(true);
        return;
    }
    requests_.Add(operation);
}

void PulseOutputActivity::OnSink(pa_context* /*context*/, const pa_sink_info* info, int eol,
                                 void* userdata) {
    auto* self = static_cast<PulseOutputActivity*>(userdata);
    // The final call has eol set; a failed lookup or a missing sink reaches it with sinkFound_
    // false.
    if (eol == 0 && info != nullptr) {
        self->sinkFound_ = true;
        self->sink_ = info->index;
        return;
    }
    // No default sink (or no answer): capture keeps running.
    self->sinkFound_ ? self->AskStreams(self->sink_) : self->Tell(true);
}

void PulseOutputActivity::OnSource(pa_context* /*context*/, const pa_source_info* info, int eol,
                                   void* userdata) {
    auto* self = static_cast<PulseOutputActivity*>(userdata);
    if (eol == 0 && info != nullptr) {
        // A source that monitors no sink has PA_INVALID_INDEX here, which leaves sinkFound_ false.
        self->sinkFound_ = info->monitor_of_sink != PA_INVALID_INDEX;
        self->sink_ = info->monitor_of_sink;
        return;
    }
    // A microphone or line input is heard whatever plays.
    self->sinkFound_ ? self->AskStreams(self->sink_) : self->Tell(true);
}

void PulseOutputActivity::AskStreams(std::uint32_t sink) {
    sink_ = sink;
    playingStreams_ = 0;
    pa_operation* operation =
        pa_context_get_sink_input_info_list(connection_->Context(), OnStream, this);
    if (operation == nullptr) {
        Tell(true);
        return;
    }
    requests_.Add(operation);
}

void PulseOutputActivity::OnStream(pa_context* /*context*/, const pa_sink_input_info* info, int eol,
                                   void* userdata) {
    auto* self = static_cast<PulseOutputActivity*>(userdata);
    if (eol == 0 && info != nullptr) {
        // Corked streams are paused, so only uncorked ones on the heard sink count.
        if (info->sink == self->sink_ && info->corked == 0) {
            ++self->playingStreams_;
        }
        return;
    }
    // A failed list says nothing: count it as playing.
    self->Tell(eol < 0 || self->playingStreams_ > 0);
}

void PulseOutputActivity::Tell(bool playing) {
    // Cleared first so the repeated Ask can start.
    asking_ = false;
    if (askAgain_) {
        Ask();
        return;
    }
    listener_(playing);
}

OutputActivityFactory PulseOutputActivityFactory(PulseOutputActivity::Heard heard) {
    // A failed open is logged and yields null instead of an activity.
    return [heard](OutputActivityListener listener) -> std::unique_ptr<OutputActivity> {
        auto opened = PulseOutputActivity::Open(heard, std::move(listener));
        if (!opened) {
            qCWarning(levoraAudio, "cannot follow what plays on the output: %s",
                      opened.error().c_str());
            return nullptr;
        }
        return std::move(*opened);
    };
}

} // namespace levora
