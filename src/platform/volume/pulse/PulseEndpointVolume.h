#pragma once

#include "pulse/PulseConnection.h"
#include "volume/MasterVolume.h"

#include <pulse/volume.h>

#include <memory>
#include <string>

namespace levora {

// The volume and mute of one PulseAudio sink, addressed by name. The sink is the
// server's default at the time of binding; a later change of default needs a new
// binding. When the server or the sink goes away every call reports failure.
class PulseEndpointVolume : public EndpointVolume {
public:
    // Null with a readable `error` when there is no server or no default sink.
    static std::unique_ptr<PulseEndpointVolume> BindDefaultSink(std::string& error);

    bool GetMasterVolumeLevelScalar(double& level) override;
    bool SetMasterVolumeLevelScalar(double level) override;
    bool GetMute(bool& muted) override;
    bool SetMute(bool muted) override;

    const std::string& SinkName() const { return sink_; }

private:
    struct SinkState {
        pa_cvolume volume{};
        bool muted = false;
    };

    PulseEndpointVolume(std::shared_ptr<PulseConnection> connection, std::string sink)
        : connection_(std::move(connection)), sink_(std::move(sink)) {}
    // Requires the lock.
    bool ReadSink(SinkState& state);

    std::shared_ptr<PulseConnection> connection_;
    std::string sink_;
    // The sink's loudest channel as read back after our last write, and the level
    // we wrote: reading it again gives exactly that level, although PulseAudio's
    // cubic volume steps would otherwise round it away (and the program, which
    // adopts any volume that differs from its own, would then creep down).
    pa_volume_t written_ = PA_VOLUME_INVALID;
    double writtenLevel_ = 0.0;
};

EndpointVolumeFactory PulseEndpointVolumeFactory();

} // namespace levora
