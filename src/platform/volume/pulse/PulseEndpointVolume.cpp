#include "volume/pulse/PulseEndpointVolume.h"

#include <pulse/introspect.h>

#include <algorithm>

namespace levora {

namespace {

struct SinkQuery {
    pa_cvolume volume{};
    bool muted = false;
    bool found = false;
};

void OnSinkInfo(pa_context* /*context*/, const pa_sink_info* info, int eol, void* userdata) {
    if (eol == 0 && info != nullptr) {
        auto* query = static_cast<SinkQuery*>(userdata);
        query->volume = info->volume;
        query->muted = info->mute != 0;
        query->found = true;
    }
}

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
    auto connection = PulseConnection::Connect("Levora volume", error);
    if (connection == nullptr) {
        return nullptr;
    }
    std::string sink;
    {
        PulseLock lock(connection->Mainloop());
        const PulseOperation operation(
            pa_context_get_server_info(connection->Context(), OnServerInfo, &sink));
        if (!connection->Await(operation) || sink.empty()) {
            error = "PulseAudio: the sound server has no default output";
            return nullptr;
        }
    }
    return std::unique_ptr<PulseEndpointVolume>(
        new PulseEndpointVolume(std::move(connection), std::move(sink)));
}

bool PulseEndpointVolume::ReadSink(SinkState& state) {
    SinkQuery query;
    const PulseOperation operation(pa_context_get_sink_info_by_name(
        connection_->Context(), sink_.c_str(), OnSinkInfo, &query));
    if (!connection_->Await(operation) || !query.found || !pa_cvolume_valid(&query.volume)) {
        return false;
    }
    state.volume = query.volume;
    state.muted = query.muted;
    return true;
}

bool PulseEndpointVolume::GetMasterVolumeLevelScalar(double& level) {
    PulseLock lock(connection_->Mainloop());
    SinkState state;
    if (!ReadSink(state)) {
        return false;
    }
    const pa_volume_t loudest = pa_cvolume_max(&state.volume);
    level = loudest == written_ ? writtenLevel_ : pa_sw_volume_to_linear(loudest);
    return true;
}

bool PulseEndpointVolume::SetMasterVolumeLevelScalar(double level) {
    const double clamped = std::clamp(level, 0.0, 1.0);
    PulseLock lock(connection_->Mainloop());
    SinkState state;
    if (!ReadSink(state)) {
        return false;
    }
    // Scale all channels together so the user's balance survives.
    const pa_volume_t target = pa_sw_volume_from_linear(clamped);
    if (pa_cvolume_max(&state.volume) == PA_VOLUME_MUTED) {
        pa_cvolume_set(&state.volume, state.volume.channels, target);
    } else {
        pa_cvolume_scale(&state.volume, target);
    }
    bool success = false;
    const PulseOperation operation(pa_context_set_sink_volume_by_name(
        connection_->Context(), sink_.c_str(), &state.volume, OnSuccess, &success));
    if (!connection_->Await(operation) || !success) {
        return false;
    }
    SinkState written;
    if (ReadSink(written)) {
        written_ = pa_cvolume_max(&written.volume);
        writtenLevel_ = clamped;
    }
    return true;
}

bool PulseEndpointVolume::GetMute(bool& muted) {
    PulseLock lock(connection_->Mainloop());
    SinkState state;
    if (!ReadSink(state)) {
        return false;
    }
    muted = state.muted;
    return true;
}

bool PulseEndpointVolume::SetMute(bool muted) {
    PulseLock lock(connection_->Mainloop());
    bool success = false;
    const PulseOperation operation(pa_context_set_sink_mute_by_name(
        connection_->Context(), sink_.c_str(), muted ? 1 : 0, OnSuccess, &success));
    return connection_->Await(operation) && success;
}

EndpointVolumeFactory PulseEndpointVolumeFactory() {
    return []() -> std::unique_ptr<EndpointVolume> {
        std::string error;
        return PulseEndpointVolume::BindDefaultSink(error);
    };
}

} // namespace levora
