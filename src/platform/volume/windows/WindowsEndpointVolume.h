#pragma once

#include "core/common/Result.h"
#include "core/volume/MasterVolume.h"
#include "platform/common/windows/ComPtr.h"

#include <endpointvolume.h>

#include <memory>

namespace levora {

// The master volume and mute of the default render endpoint, through its
// IAudioEndpointVolume. Every call is one COM call, checked and logged: the
// log shows each level handed to the endpoint, also where the system refuses it.
class WindowsEndpointVolume : public EndpointVolume {
public:
    // Fails with the cause when there is no default render endpoint.
    static Result<std::unique_ptr<WindowsEndpointVolume>> BindDefaultRender();

    bool GetMasterVolumeLevelScalar(double& level) override;
    bool SetMasterVolumeLevelScalar(double level) override;
    bool GetMute(bool& muted) override;
    bool SetMute(bool muted) override;

private:
    explicit WindowsEndpointVolume(ComPtr<IAudioEndpointVolume> volume)
        : volume_(std::move(volume)) {}
    // Logs the first failure of a kind and the first success after it.
    bool Note(HRESULT result, const char* what);

    ComPtr<IAudioEndpointVolume> volume_;
    HRESULT lastFailure_ = S_OK;
};

EndpointVolumeFactory WindowsEndpointVolumeFactory();

} // namespace levora
