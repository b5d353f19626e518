/*
 * Binds to the PulseAudio server's default sink over the shared connection and serves that sink's
 * volume and mute. BindDefaultSink asks the server for the default sink's name, then for that
 * sink's info, which fills the index and the cached volume. It then subscribes to server events to
 * learn of the sink's removal, and follows the sink through the connection's sink watch, which
 * passes every change to Take. Reads answer from volume_ and muted_. Writes announce themselves to
 * the sink watch, send the change, and on success hand the new state to the watch.
 */
#include "platform/volume/pulse/PulseEndpointVolume.h"

#include "platform/common/LogCategories.h"
#include "platform/pulse/PulseSinkWatch.h"

#include <pulse/introspect.h>

#include <algorithm>

namespace levora {

namespace {

// Leaves the name empty when the server reports no default sink, which BindDefaultSink then treats
// as failure.
void OnServerInfo(pa_context* /*context*/, const pa_server_info* info, void* userdata) {
    if (info != nullptr && info->default_sink_name != nullptr) {
        *static_cast<std::string*>(userdata) = info->default_sink_name;
    }
}

// Turns PulseAudio's int success into the caller's bool; used only by writes that wait for their
// answer.
void OnSuccess(pa_context* /*context*/, int success, void* userdata) {
    *static_cast<bool*>(userdata) = success != 0;
}

} // namespace

Result<std::unique_ptr<PulseEndpointVolume>> PulseEndpointVolume::BindDefaultSink() {
    Result<std::shared_ptr<PulseConnection>> shared = PulseConnection::Shared();
    if (!shared) {
        return Unexpected(std::move(shared).error());
    }
    const std::shared_ptr<PulseConnection>& connection = *shared;
    // Made before any query so that the callbacks can write straight into its fields; a plain new
    // is needed because the constructor is private.
    std::unique_ptr<PulseEndpointVolume> self(new PulseEndpointVolume(connection));
    // Held until binding ends, so both queries and both registrations run under the connection's
    // lock.
    PulseLock lock(connection->Mainloop());
    if (!connection->IsReady()) {
        return Fail("PulseAudio: the sound server does not answer");
    }
    const PulseOperation serverInfo(
        pa_context_get_server_info(connection->Context(), OnServerInfo, &self->sink_));
    if (const Status answered = connection->Await(serverInfo); !answered) {
        return Fail("PulseAudio: cannot ask for the default output: " + answered.error());
    }
    if (self->sink_.empty()) {
        return Fail("PulseAudio: the sound server has no default output");
    }
    // The sink-info callback and both lambdas keep this raw pointer; the destructor removes the
    // subscription and the following before the object goes.
    PulseEndpointVolume* raw = self.get();
    const PulseOperation sinkInfo(pa_context_get_sink_info_by_name(
        connection->Context(), self->sink_.c_str(),
        OnSinkInfo,
        raw));
    if (const Status answered = connection->Await(sinkInfo); !answered) {
        return Fail("PulseAudio: the default output " + self->sink_ +
                    " cannot be read: " + answered.error());
    }
    // OnSinkInfo sets the index only for a real entry with a valid volume, so a sink that vanished
    // between the two queries leaves it invalid.
    if (self->sinkIndex_ == PA_INVALID_INDEX) {
        return Fail("PulseAudio: the default output " + self->sink_ + " has gone");
    }
    // Following the sink reads it once more, so no change after the first read is missed.
    self->subscription_ = connection->Subscribe(
        [raw](pa_subscription_event_type_t event, std::uint32_t index) {
            raw->OnSinkEvent(event, index);
        });
    // Follows by the index just read; volume and mute changes from then on arrive through Take.
    self->following_ = connection->SinkWatch().Follow(
        self->sinkIndex_, [raw](const pa_cvolume& volume, bool muted) { raw->Take(volume, muted); });
    return self;
}

PulseEndpointVolume::~PulseEndpointVolume() {
    // The connection is shared and lives on: nothing of it may call us again.
    PulseLock lock(connection_->Mainloop());
    connection_->Unsubscribe(subscription_);
    connection_->SinkWatch().Unfollow(following_);
    // Pending sent writes carry this object as their userdata, so they are cancelled before
    // OnLaterAnswer could reach it.
    writes_.CancelAll();
}

// The masks split the event into facility and type: for example, the removal of sink 3 while bound
// to sink 3 marks the sink gone. Nothing here sets sinkExists_ back, so Usable fails every later
// call.
void PulseEndpointVolume::OnSinkEvent(pa_subscription_event_type_t event, std::uint32_t index) {
    // Changes come through the sink watch; only the sink's removal is ours to see.
    if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK &&
        (event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE &&
        index == sinkIndex_) {
        sinkExists_ = false;
        qCInfo(levoraVolume, "the output %s was removed", sink_.c_str());
        NoteChange();
    }
}

// Called for each matching sink and once more with eol set; only a real entry with a valid volume
// is taken, so an unknown name leaves sinkIndex_ invalid.
void PulseEndpointVolume::OnSinkInfo(pa_context* /*context*/, const pa_sink_info* info, int eol,
                                     void* userdata) {
    if (eol == 0 && info != nullptr && pa_cvolume_valid(&info->volume)) {
        auto* self = static_cast<PulseEndpointVolume*>(userdata);
        self->sinkIndex_ = info->index;
        self->Take(info->volume, info->mute != 0);
    }
}

void PulseEndpointVolume::Take(const pa_cvolume& volume, bool muted) {
    volume_ = volume;
    muted_ = muted;
    NoteChange();
}

// Checked under the lock by every read and write, so a lost server or a removed sink fails the
// call with its cause.
Status PulseEndpointVolume::Usable() const {
    if (!connection_->IsReady()) {
        return Fail("the sound server does not answer");
    }
    if (!sinkExists_ || sinkIndex_ == PA_INVALID_INDEX) {
        return Fail("the output has gone");
    }
    return {};
}

// For example refused, refused, accepted logs one warning and one info line; writesRefused_ keeps
// the last outcome between calls.
bool PulseEndpointVolume::Note(const Status& written) {
    if (!written && !writesRefused_) {
        qCWarning(levoraVolume, "the volume of %s was not set: %s", sink_.c_str(),
                  written.error().c_str());
    } else if (written && writesRefused_) {
        qCInfo(levoraVolume, "the volume of %s is set again", sink_.c_str());
    }
    writesRefused_ = !written;
    return written.has_value();
}

Status PulseEndpointVolume::WriteVolume(const pa_cvolume& volume, Answer answer) {
    PulseSinkWatch& watch = connection_->SinkWatch();
    // The watch hears of the write before it is sent; TakeOwnChange below runs only once the
    // server accepted it (Await) or the request went out (Later).
    watch.ExpectOwnChange(sinkIndex_);
    // Later returns as soon as the request is queued; writes_ keeps the operation so it can be
    // cancelled, and OnLaterAnswer checks the answer.
    if (answer == Answer::Later) {
        pa_operation* operation = pa_context_set_sink_volume_by_index(
            connection_->Context(), sinkIndex_, &volume, OnLaterAnswer, this);
        // A null operation means nothing was sent; the cause is read from the context's last
        // error.
        if (operation == nullptr) {
            return connection_->FailWithLastError("cannot send");
        }
        writes_.Add(operation);
    } else {
        bool success = false;
        const PulseOperation operation(pa_context_set_sink_volume_by_index(
            connection_->Context(), sinkIndex_, &volume, OnSuccess, &success));
        // Await fails when no answer comes; success stays false when the server answered with a
        // refusal.
        if (Status done = connection_->Await(operation); !done) {
            return done;
        }
        if (!success) {
            return connection_->FailWithLastError("refused");
        }
    }
    // What the sink now holds, for everyone who follows it, without asking the server.
    watch.TakeOwnChange(sinkIndex_, volume, muted_);
    return {};
}

void PulseEndpointVolume::OnLaterAnswer(pa_context* /*context*/, int success, void* userdata) {
    // Success needs nothing more, because TakeOwnChange already gave the followers the written
    // volume when the request was sent.
    if (success == 0) {
        // What we told the followers did not happen: they hear what the sink holds.
        auto* self = static_cast<PulseEndpointVolume*>(userdata);
        self->Note(self->connection_->FailWithLastError("refused"));
        self->connection_->SinkWatch().Recheck(self->sinkIndex_);
    }
}

bool PulseEndpointVolume::GetMasterVolumeLevelScalar(double& level) {
    PulseLock lock(connection_->Mainloop());
    if (!Usable()) {
        return false;
    }
    const pa_volume_t loudest = pa_cvolume_max(&volume_);
    // Any volume that was not written through WriteLevel, whether set elsewhere or by
    // SetChannelVolumes, is converted from the cubic scale afresh.
    level = loudest == written_ ? writtenLevel_ : pa_sw_volume_to_linear(loudest);
    return true;
}

bool PulseEndpointVolume::SetMasterVolumeLevelScalar(double level) {
    // Waits for the server's answer and reports it.
    return WriteLevel(level, Answer::Await);
}

// Returns once the request is sent; a refusal is logged later by OnLaterAnswer.
bool PulseEndpointVolume::SendMasterVolumeLevelScalar(double level) {
    return WriteLevel(level, Answer::Later);
}

bool PulseEndpointVolume::WriteLevel(double level, Answer answer) {
    // Out-of-range levels are clamped, so 1.3 writes full volume and -0.2 writes silence.
    const double clamped = std::clamp(level, 0.0, 1.0);
    PulseLock lock(connection_->Mainloop());
    if (const Status usable = Usable(); !usable) {
        return Note(usable);
    }
    // Scale all channels together so the user's balance survives.
    pa_cvolume target = volume_;
    const pa_volume_t loudest = pa_sw_volume_from_linear(clamped);
    // A sink silent on all channels gives no ratio to scale by, so every channel is set to the new
    // volume; only then is the balance lost.
    if (pa_cvolume_max(&target) == PA_VOLUME_MUTED) {
        pa_cvolume_set(&target, target.channels, loudest);
    } else {
        pa_cvolume_scale(&target, loudest);
    }
    // Neighbouring levels often share one PulseAudio step: then the sink already
    // holds it and only the level we remember changes.
    if (!pa_cvolume_equal(&target, &volume_) && !Note(WriteVolume(target, answer))) {
        return false;
    }
    // Kept beside the clamped level so that a later read of this same loudest channel returns the
    // level exactly.
    written_ = pa_cvolume_max(&volume_);
    writtenLevel_ = clamped;
    return true;
}

// True when both clamped levels map to one PulseAudio volume; levels that differ only within one
// step compare equal.
bool PulseEndpointVolume::SameDeviceStep(double a, double b) const {
    return pa_sw_volume_from_linear(std::clamp(a, 0.0, 1.0)) ==
           pa_sw_volume_from_linear(std::clamp(b, 0.0, 1.0));
}

bool PulseEndpointVolume::GetMute(bool& muted) {
    PulseLock lock(connection_->Mainloop());
    if (!Usable()) {
        return false;
    }
    muted = muted_;
    return true;
}

bool PulseEndpointVolume::SetMute(bool muted) {
    PulseLock lock(connection_->Mainloop());
    if (const Status usable = Usable(); !usable) {
        return Note(usable);
    }
    PulseSinkWatch& watch = connection_->SinkWatch();
    // Follows WriteVolume with Await: the watch hears of the change first and is given the new
    // mute, with the volume unchanged, once the server agreed.
    watch.ExpectOwnChange(sinkIndex_);
    bool success = false;
    const PulseOperation operation(pa_context_set_sink_mute_by_index(
        connection_->Context(), sinkIndex_, muted ? 1 : 0, OnSuccess, &success));
    if (const Status done = connection_->Await(operation); !done) {
        return Note(done);
    }
    if (!success) {
        return Note(connection_->FailWithLastError("mute refused"));
    }
    watch.TakeOwnChange(sinkIndex_, volume_, muted);
    // An accepted mute also ends a refused state, and Note logs that recovery.
    return Note({});
}

bool PulseEndpointVolume::GetChannelVolumes(std::vector<std::uint32_t>& channels) {
    PulseLock lock(connection_->Mainloop());
    if (!Usable()) {
        return false;
    }
    // Copies only the used channels of the fixed-size channel array.
    channels.assign(volume_.values, volume_.values + volume_.channels);
    return true;
}

bool PulseEndpointVolume::SetChannelVolumes(const std::vector<std::uint32_t>& channels) {
    PulseLock lock(connection_->Mainloop());
    if (const Status usable = Usable(); !usable) {
        return Note(usable);
    }
    pa_cvolume volume = volume_;
    // A channel count that differs from the sink's fails without a log line, leaving
    // writesRefused_ as it was.
    if (channels.size() != volume_.channels) {
        return false;
    }
    std::copy(channels.begin(), channels.end(), volume.values);
    // A value out of PulseAudio's range makes the volume invalid, which also fails without a
    // write.
    if (!pa_cvolume_valid(&volume) || !Note(WriteVolume(volume, Answer::Await))) {
        return false;
    }
    // Forgets the written level, so the next level read is derived from the channels themselves.
    written_ = PA_VOLUME_INVALID;
    return true;
}

EndpointVolumeFactory PulseEndpointVolumeFactory() {
    // Each call binds anew to whatever sink is the default then; on failure it logs the cause and
    // returns null.
    return []() -> std::unique_ptr<EndpointVolume> {
        Result<std::unique_ptr<PulseEndpointVolume>> bound = PulseEndpointVolume::BindDefaultSink();
        if (!bound) {
            qCWarning(levoraVolume, "no master volume: %s", bound.error().c_str());
            return nullptr;
        }
        qCInfo(levoraVolume, "the master volume is that of %s", (*bound)->SinkName().c_str());
        return std::move(*bound);
    };
}

} // namespace levora
