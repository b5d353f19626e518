/*
 * Backs the EndpointVolume interface with a shared in-memory device: every call first checks
 * `failing`, and each successful level write is counted. The factory reads the current default
 * device at each binding, refuses a null or absent one and counts every bind.
 */
#include "core/volume/MemoryEndpointVolume.h"

#include <utility>

namespace levora {

bool MemoryEndpointVolume::GetMasterVolumeLevelScalar(double& level) {
    if (device_->failing) {
        return false;
    }
    level = device_->level;
    return true;
}

bool MemoryEndpointVolume::SetMasterVolumeLevelScalar(double level) {
    if (device_->failing) {
        return false;
    }
    device_->level = level;
    ++device_->writes;
    return true;
}

bool MemoryEndpointVolume::GetMute(bool& muted) {
    if (device_->failing) {
        return false;
    }
    muted = device_->muted;
    return true;
}

bool MemoryEndpointVolume::SetMute(bool muted) {
    if (device_->failing) {
        return false;
    }
    device_->muted = muted;
    return true;
}

EndpointVolumeFactory
MemoryEndpointVolumeFactory(std::shared_ptr<std::shared_ptr<MemoryPlaybackDevice>> defaultDevice) {
    return [defaultDevice = std::move(defaultDevice)]() -> std::unique_ptr<EndpointVolume> {
        // The pointer is copied out first, so the endpoint keeps this device even if the default
        // is replaced later.
        const std::shared_ptr<MemoryPlaybackDevice> device = *defaultDevice;
        if (device == nullptr || !device->present) {
            return nullptr;
        }
        ++device->binds;
        return std::make_unique<MemoryEndpointVolume>(device);
    };
}

} // namespace levora
