#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace levora {

// Where a sound server's monitor of an output taps the sound: before the output's
// volume (the mix as the programs play it) or after it.
enum class MonitorTap { BeforeVolume, AfterVolume };

// PulseAudio applies a software volume (and the mute) before the monitor; a volume
// done in the hardware is not in the monitor. PipeWire's PulseAudio server keeps a
// monitor before the volume unless the sink's "monitor.channel-volumes" property is
// true, as it is for the null sinks it creates itself.
MonitorTap MonitorTapOf(std::string_view serverName, bool hardwareVolume,
                        std::string_view monitorChannelVolumes);

// Per-channel factors that bring the monitored sound back to the mix before the
// volume: 1 where the monitor is before the volume, else 1 / volume of the channel
// (linear), and 0 where nothing can be recovered (muted, volume 0).
std::vector<float> MixRecoveryGains(MonitorTap tap, const std::vector<double>& linearVolumes,
                                    bool muted);

// Multiplies interleaved float samples by their channel's factor.
void ApplyChannelGains(float* samples, std::size_t frames, const std::vector<float>& gains);

} // namespace levora
