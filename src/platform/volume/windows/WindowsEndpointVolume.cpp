/*
 * Serves the master volume and mute of Windows' default console render endpoint through its
 * IAudioEndpointVolume. BindDefaultRender goes from the device enumerator to the default endpoint
 * to the activated volume interface, and fails with the failing step's HRESULT text. Every other
 * call forwards to that interface and passes the HRESULT through Note.
 */
#include "platform/volume/windows/WindowsEndpointVolume.h"

#include "platform/common/LogCategories.h"
#include "platform/common/windows/WindowsError.h"

#include <mmdeviceapi.h>

namespace levora {

Result<std::unique_ptr<WindowsEndpointVolume>> WindowsEndpointVolume::BindDefaultRender() {
    ComPtr<IMMDeviceEnumerator> enumerator;
    // CoCreateInstance needs COM initialised on the calling thread; without it the call fails here
    // and its HRESULT is reported.
    HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                      __uuidof(IMMDeviceEnumerator), enumerator.PutVoid());
    if (FAILED(result)) {
        return Fail("cannot create the device enumerator: " + HResultText(result));
    }
    ComPtr<IMMDevice> device;
    result = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, device.Put());
    if (FAILED(result)) {
        return Fail("no default render endpoint: " + HResultText(result));
    }
    ComPtr<IAudioEndpointVolume> volume;
    result =
        device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr, volume.PutVoid());
    if (FAILED(result)) {
        return Fail("cannot reach the endpoint volume: " + HResultText(result));
    }
    return std::unique_ptr<WindowsEndpointVolume>(new WindowsEndpointVolume(std::move(volume)));
}

// Two calls refused with the same code log one warning, a different code logs again, and the first
// success after them logs one info line and resets lastFailure_ to S_OK.
bool WindowsEndpointVolume::Note(HRESULT result, const char* what) {
    if (FAILED(result)) {
        if (result != lastFailure_) {
            qCWarning(levoraVolume, "the endpoint refused %s: %s", what,
                      HResultText(result).c_str());
        }
        lastFailure_ = result;
        return false;
    }
    if (FAILED(lastFailure_)) {
        qCInfo(levoraVolume, "the endpoint takes %s again", what);
        lastFailure_ = S_OK;
    }
    return true;
}

bool WindowsEndpointVolume::GetMasterVolumeLevelScalar(double& level) {
    float scalar = 0.0F;
    // The interface reports the level as a float from 0 to 1, which is widened unchanged.
    if (!Note(volume_->GetMasterVolumeLevelScalar(&scalar), "a volume read")) {
        return false;
    }
    level = static_cast<double>(scalar);
    return true;
}

bool WindowsEndpointVolume::SetMasterVolumeLevelScalar(double level) {
    qCDebug(levoraVolume, "endpoint volume set to %.4f", level);
    // Passes no event context, so the change carries no caller GUID for change notifications.
    return Note(volume_->SetMasterVolumeLevelScalar(static_cast<float>(level), nullptr),
                "a volume");
}

bool WindowsEndpointVolume::GetMute(bool& muted) {
    BOOL value = FALSE;
    if (!Note(volume_->GetMute(&value), "a mute read")) {
        return false;
    }
    // Any non-zero BOOL counts as muted.
    muted = value != FALSE;
    return true;
}

bool WindowsEndpointVolume::SetMute(bool muted) {
    qCDebug(levoraVolume, "endpoint mute set to %d", muted ? 1 : 0);
    return Note(volume_->SetMute(muted ? TRUE : FALSE, nullptr), "a mute");
}

EndpointVolumeFactory WindowsEndpointVolumeFactory() {
    // Binds anew to the default endpoint on each call; on failure it logs the cause and returns
    // null instead of an object.
    return []() -> std::unique_ptr<EndpointVolume> {
        auto bound = WindowsEndpointVolume::BindDefaultRender();
        if (!bound) {
            qCWarning(levoraVolume, "no master volume: %s", bound.error().c_str());
            return nullptr;
        }
        return std::move(*bound);
    };
}

} // namespace levora
