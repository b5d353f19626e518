#include "platform/volume/pulse/PulseEndpointVolume.h"

#include "platform/pulse/PulseSinkWatch.h"

#include <pulse/introspect.h>

#include <algorithm>

namespace levora {

namespace {

void OnServerInfo(pa_context* /*context*/, const pa_server_info* info, void* userdata) {
    if (info != nullptr && info->default_sink_name != nullptr) {
        *static_cast<std::string*>(userdata) = info->default_sink_name;
    }
}

void OnSuccess(pa_context* /*context*/, int success, void* userdata) {
    *static_cast<bool*>(userdata) = success != 0;
}

} // namespace

std::unique_ptr<PulseEndpointVolume> PulseEndpointVolume::BindDefaultSink(std::string& error) {
    auto connection = PulseConnection::Shared(error);
    if (connection == nullptr) {
        return nullptr;
    }
    std::unique_ptr<PulseEndpointVolume> self(new PulseEndpointVolume(connection));
    PulseLock lock(connection->Mainloop());
    if (!connection->IsReady()) {
        error = "PulseAudio: the sound server does not answer";
        return nullptr;
    }
    const PulseOperation serverInfo(
        pa_context_get_server_info(connection->Context(), OnServerInfo, &self->sink_));
    if (!connection->Await(serverInfo) || self->sink_.empty()) {
        error = "PulseAudio: the sound server has no default output";
        return nullptr;
    }
    PulseEndpointVolume* raw = self.get();
    const PulseOperation sinkInfo(pa_context_get_sink_info_by_name(
        connection->Context(), self->sink_.c_str(),
        OnSinkInfo,
        raw));
    if (!connection->Await(sinkInfo) || self->sinkIndex_ == PA_INVALID_INDEX) {
        error = "PulseAudio: the default output cannot be read";
        return nullptr;
    }
    // Following the sink reads it once more, so no change after the first read is missed.
    self->subscription_ = connection->Subscribe(
        [raw](pa_subscription_event_type_t event, std::uint32_t index) {
            raw->OnSinkEvent(event, index);
        });
    self->following_ = connection->SinkWatch().Follow(
        self->sinkIndex_, [raw](const pa_cvolume& volume, bool muted) { raw->Take(volume, muted); });
    return self;
}

PulseEndpointVolume::~PulseEndpointVolume() {
    // The connection is shared and lives on: nothing of it may call us again.
    PulseLock lock(connection_->Mainloop());
    connection_->Unsubscribe(subscription_);
    connection_->SinkWatch().Unfollow(following_);
    writes_.CancelAll();
}

void PulseEndpointVolume::OnSinkEvent(pa_subscription_event_type_t event, std::uint32_t index) {
    // Changes come through the sink watch; only the sink's removal is ours to see.
    if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK &&
        (event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE &&
        index == sinkIndex_) {
        sinkExists_ = false;
        NoteChange();
    }
}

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

bool PulseEndpointVolume::IsUsable() const {
    return connection_->IsReady() && sinkExists_ && sinkIndex_ != PA_INVALID_INDEX;
}

bool PulseEndpointVolume::WriteVolume(const pa_cvolume& volume, Answer answer) {
    PulseSinkWatch& watch = connection_->SinkWatch();
    watch.ExpectOwnChange(sinkIndex_);
    if (answer == Answer::Later) {
        pa_operation* operation = pa_context_set_sink_volume_by_index(
            connection_->Context(), sinkIndex_, &volume, OnLaterAnswer, this);
        if (operation == nullptr) {
            return false;
        }
        writes_.Add(operation);
    } else {
        bool success = false;
        const PulseOperation operation(pa_context_set_sink_volume_by_index(
            connection_->Context(), sinkIndex_, &volume, OnSuccess, &success));
        if (!connection_->Await(operation) || !success) {
            return false;
        }
    }
    // What the sink now holds, for everyone who follows it, without asking the server.
    watch.TakeOwnChange(sinkIndex_, volume, muted_);
    return true;
}

void PulseEndpointVolume::OnLaterAnswer(pa_context* /*context*/, int success, void* userdata) {
    if (success == 0) {
        // What we told the followers did not happen: they hear what the sink holds.
        auto* self = static_cast<PulseEndpointVolume*>(userdata);
        self->connection_->SinkWatch().Recheck(self->sinkIndex_);
    }
}

bool PulseEndpointVolume::GetMasterVolumeLevelScalar(double& level) {
    PulseLock lock(connection_->Mainloop());
    if (!IsUsable()) {
        return false;
    }
    const pa_volume_t loudest = pa_cvolume_max(&volume_);
    level = loudest == written_ ? writtenLevel_ : pa_sw_volume_to_linear(loudest);
    return true;
}

bool PulseEndpointVolume::SetMasterVolumeLevelScalar(double level) {
    return WriteLevel(level, Answer::Await);
}

bool PulseEndpointVolume::SendMasterVolumeLevelScalar(double level) {
    return WriteLevel(level, Answer::Later);
}

bool PulseEndpointVolume::WriteLevel(double level, Answer answer) {
    const double clamped = std::clamp(level, 0.0, 1.0);
    PulseLock lock(connection_->Mainloop());
    if (!IsUsable()) {
        return false;
    }
    // Scale all channels together so the user's balance survives.
    pa_cvolume target = volume_;
    const pa_volume_t loudest = pa_sw_volume_from_linear(clamped);
    if (pa_cvolume_max(&target) == PA_VOLUME_MUTED) {
        pa_cvolume_set(&target, target.channels, loudest);
    } else {
        pa_cvolume_scale(&target, loudest);
    }
    // Neighbouring levels often share one PulseAudio step: then the sink already
    // holds it and only the level we remember changes.
    if (!pa_cvolume_equal(&target, &volume_) && !WriteVolume(target, answer)) {
        return false;
    }
    written_ = pa_cvolume_max(&volume_);
    writtenLevel_ = clamped;
    return true;
}

bool PulseEndpointVolume::GetMute(bool& muted) {
    PulseLock lock(connection_->Mainloop());
    if (!IsUsable()) {
        return false;
    }
    muted = muted_;
    return true;
}

bool PulseEndpointVolume::SetMute(bool muted) {
    PulseLock lock(connection_->Mainloop());
    if (!IsUsable()) {
        return false;
    }
    PulseSinkWatch& watch = connection_->SinkWatch();
    watch.ExpectOwnChange(sinkIndex_);
    bool success = false;
    const PulseOperation operation(pa_context_set_sink_mute_by_index(
        connection_->Context(), sinkIndex_, muted ? 1 : 0, OnSuccess, &success));
    if (!connection_->Await(operation) || !success) {
        return false;
    }
    watch.TakeOwnChange(sinkIndex_, volume_, muted);
    return true;
}

bool PulseEndpointVolume::GetChannelVolumes(std::vector<std::uint32_t>& channels) {
    PulseLock lock(connection_->Mainloop());
    if (!IsUsable()) {
        return false;
    }
    channels.assign(volume_.values, volume_.values + volume_.channels);
    return true;
}

bool PulseEndpointVolume::SetChannelVolumes(const std::vector<std::uint32_t>& channels) {
    PulseLock lock(connection_->Mainloop());
    if (!IsUsable() || channels.size() != volume_.channels) {
        return false;
    }
    pa_cvolume volume = volume_;
    std::copy(channels.begin(), channels.end(), volume.values);
    if (!pa_cvolume_valid(&volume) || !WriteVolume(volume, Answer::Await)) {
        return false;
    }
    written_ = PA_VOLUME_INVALID;
    return true;
}

EndpointVolumeFactory PulseEndpointVolumeFactory() {
    return []() -> std::unique_ptr<EndpointVolume> {
        std::string error;
        return PulseEndpointVolume::BindDefaultSink(error);
    };
}

} // namespace levora
