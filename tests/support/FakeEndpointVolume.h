#pragma once

#include "core/volume/MasterVolume.h"

#include <memory>

namespace levora::testing {

// One fake playback device. `present` false: binding to it fails; `failing` true:
// an endpoint bound to it reports failure, as when the sound server went away.
struct FakePlaybackDevice {
    double level = 1.0;
    bool muted = false;
    bool present = true;
    bool failing = false;
    int binds = 0;
    int writes = 0;
};

class FakeEndpointVolume : public EndpointVolume {
public:
    explicit FakeEndpointVolume(std::shared_ptr<FakePlaybackDevice> device)
        : device_(std::move(device)) {}

    bool GetMasterVolumeLevelScalar(double& level) override {
        if (device_->failing) {
            return false;
        }
        level = device_->level;
        return true;
    }
    bool SetMasterVolumeLevelScalar(double level) override {
        if (device_->failing) {
            return false;
        }
        device_->level = level;
        ++device_->writes;
        return true;
    }
    bool GetMute(bool& muted) override {
        if (device_->failing) {
            return false;
        }
        muted = device_->muted;
        return true;
    }
    bool SetMute(bool muted) override {
        if (device_->failing) {
            return false;
        }
        device_->muted = muted;
        return true;
    }

private:
    std::shared_ptr<FakePlaybackDevice> device_;
};

// Binds to whatever `*defaultDevice` is at the time of InitMixer, so a test can
// change the default device between bindings.
inline EndpointVolumeFactory
FakeEndpointVolumeFactory(std::shared_ptr<std::shared_ptr<FakePlaybackDevice>> defaultDevice) {
    return [defaultDevice]() -> std::unique_ptr<EndpointVolume> {
        const std::shared_ptr<FakePlaybackDevice>& device = *defaultDevice;
        if (device == nullptr || !device->present) {
            return nullptr;
        }
        ++device->binds;
        return std::make_unique<FakeEndpointVolume>(device);
    };
}

} // namespace levora::testing
