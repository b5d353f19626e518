#pragma once

#include "core/volume/VolumeGlideThread.h"

#include <cstdint>

namespace levora {

// The master volume of a playback device that exists only in the simulation
// (0..65535, linear amplitude × 65535). Like the real one it refuses values
// above the top, which would amplify beyond 100 %.
class SimulatedMasterVolume {
public:
    static constexpr std::uint32_t kMax = 65535;

    explicit SimulatedMasterVolume(std::uint32_t volume) : volume_(volume) {}

    std::uint32_t Get() const { return volume_; }
    void Set(std::uint32_t volume) {
        if (volume <= kMax) {
            volume_ = volume;
        }
    }

    // The volume thread's way to the device.
    VolumeDeviceAccess Access() {
        return {.Read = [this] { return Get(); },
                .Write = [this](std::uint32_t v) { Set(v); },
                .Changes = nullptr};
    }

private:
    std::uint32_t volume_;
};

} // namespace levora
