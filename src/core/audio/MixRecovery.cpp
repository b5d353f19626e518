/*
 * Works out whether a sink's monitor hears sound before or after the sink's volume, and if after,
 * the per-channel factors that undo that volume on captured float samples. MonitorTapOf feeds
 * MixRecoveryGains, whose result is passed to ApplyChannelGains for each buffer.
 */
#include "core/audio/MixRecovery.h"

namespace levora {

MonitorTap MonitorTapOf(std::string_view serverName, bool hardwareVolume,
                        std::string_view monitorChannelVolumes) {
    // PipeWire names itself "PulseAudio (on PipeWire x.y.z)".
    if (serverName.find("PipeWire") != std::string_view::npos) {
        return monitorChannelVolumes == "true" || monitorChannelVolumes == "1"
                   ? MonitorTap::AfterVolume
                   : MonitorTap::BeforeVolume;
    }
    return hardwareVolume ? MonitorTap::BeforeVolume : MonitorTap::AfterVolume;
}

std::vector<float> MixRecoveryGains(MonitorTap tap, const std::vector<double>& linearVolumes,
                                    bool muted) {
    std::vector<float> gains(linearVolumes.size(), 1.0F);
    if (tap == MonitorTap::BeforeVolume) {
        return gains;
    }
    for (std::size_t c = 0; c < gains.size(); ++c) {
        const double volume = linearVolumes[c];
        // The negated test also catches negative and NaN volumes; a volume of 0.5 gives a factor
        // of 2.
        gains[c] = muted || !(volume > 0.0) ? 0.0F : static_cast<float>(1.0 / volume);
    }
    return gains;
}

void ApplyChannelGains(float* samples, std::size_t frames, const std::vector<float>& gains) {
    // The channel count comes from the factors, so samples must hold frames x gains.size() floats;
    // empty gains change nothing.
    const std::size_t channels = gains.size();
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
            samples[i * channels + c] *= gains[c];
        }
    }
}

} // namespace levora
