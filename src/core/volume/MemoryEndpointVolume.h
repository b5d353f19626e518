#pragma once

#include "core/volume/MasterVolume.h"

#include <atomic>
#include <memory>

namespace levora {

// A playback device that lives in memory: levora-sim's simulated output, and the
// tests' device. `present` false: binding to it fails; `failing` true: an endpoint
// bound to it reports failure, as when the sound server went away. Any thread may
// read and change it.
struct MemoryPlaybackDevice {
    std::atomic<double> level{1.0};
    std::atomic<bool> muted{false};
    std::atomic<bool> present{true};
    std::atomic<bool> failing{false};
    std::atomic<int> binds{0};
    std::atomic<int> writes{0};
};

class MemoryEndpointVolume : public EndpointVolume {
public:
    explicit MemoryEndpointVolume(std::shared_ptr<MemoryPlaybackDevice> device)
        : device_(std::move(device)) {}

    bool GetMasterVolumeLevelScalar(double& level) override;
    bool SetMasterVolumeLevelScalar(double level) override;
    bool GetMute(bool& muted) override;
    bool SetMute(bool muted) override;

private:
    std::shared_ptr<MemoryPlaybackDevice> device_;
};

// Binds to whatever `*defaultDevice` is at the time of binding, so the default
// device can change between bindings.
EndpointVolumeFactory
MemoryEndpointVolumeFactory(std::shared_ptr<std::shared_ptr<MemoryPlaybackDevice>> defaultDevice);

} // namespace levora
