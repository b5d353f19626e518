#include "core/volume/MasterVolume.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

namespace levora {

bool UseEndpointVolume = false;
std::int32_t VolumeMin = 0;
std::int32_t VolumeMax = 65535;

namespace {

EndpointVolumeFactory& Factory() {
    static EndpointVolumeFactory factory;
    return factory;
}

std::unique_ptr<EndpointVolume>& Endpoint() {
    static std::unique_ptr<EndpointVolume> endpoint;
    return endpoint;
}

std::optional<std::uint32_t>& LastKnownVolume() {
    static std::optional<std::uint32_t> volume;
    return volume;
}

std::atomic<std::uint64_t> Changes{0};
std::atomic<bool> ChangesReported{false};

// The count moves first, so no reader trusts what it knew of the previous endpoint.
void TakeNewEndpoint(std::unique_ptr<EndpointVolume> endpoint) {
    NoteMasterVolumeChange();
    Endpoint() = std::move(endpoint);
    ChangesReported = Endpoint() != nullptr && Endpoint()->ReportsChanges();
}

std::uint32_t VolumeFromScalar(double level) {
    const double clamped = std::clamp(level, 0.0, 1.0);
    // Truncates as the unit is defined (0.5 reads 32767); the tiny allowance keeps
    // a value we wrote, v / VolumeMax, from reading back as v - 1.
    const double units = std::floor(static_cast<double>(VolumeMax) * clamped + 1e-6);
    return static_cast<std::uint32_t>(
        std::clamp(units, static_cast<double>(VolumeMin), static_cast<double>(VolumeMax)));
}

} // namespace

void SetEndpointVolumeFactory(EndpointVolumeFactory factory) {
    Factory() = std::move(factory);
}

bool InitMixer() {
    UseEndpointVolume = true;
    TakeNewEndpoint(Factory() ? Factory()() : nullptr);
    return Endpoint() != nullptr;
}

bool InitVolumeControl() {
    VolumeMin = 0;
    VolumeMax = 65535;
    return true;
}

bool InitMuteControl() {
    return true;
}

bool GetMasterVolume(std::uint32_t& volume) {
    double level = 0.0;
    if (Endpoint() == nullptr || !Endpoint()->GetMasterVolumeLevelScalar(level)) {
        volume = LastKnownVolume().value_or(static_cast<std::uint32_t>(VolumeMax));
        return false;
    }
    volume = VolumeFromScalar(level);
    LastKnownVolume() = volume;
    return true;
}

namespace {

bool WriteMasterVolume(std::uint32_t volume, bool (EndpointVolume::*write)(double)) {
    if (Endpoint() == nullptr || VolumeMax <= 0 || volume > static_cast<std::uint32_t>(VolumeMax)) {
        return false;
    }
    const bool written =
        (*Endpoint().*write)(static_cast<double>(volume) / static_cast<double>(VolumeMax));
    if (written) {
        LastKnownVolume() = volume;
    }
    NoteMasterVolumeChange();
    return written;
}

} // namespace

bool SetMasterVolume(std::uint32_t volume) {
    return WriteMasterVolume(volume, &EndpointVolume::SetMasterVolumeLevelScalar);
}

bool SendMasterVolume(std::uint32_t volume) {
    return WriteMasterVolume(volume, &EndpointVolume::SendMasterVolumeLevelScalar);
}

bool GetMasterMute(std::uint32_t& mute) {
    bool muted = true;
    const bool ok = Endpoint() != nullptr && Endpoint()->GetMute(muted);
    mute = (!ok || muted) ? 1U : 0U;
    return ok;
}

bool SetMasterMute(std::uint32_t mute) {
    return Endpoint() != nullptr && Endpoint()->SetMute(mute != 0);
}

bool GetMasterChannelVolumes(std::vector<std::uint32_t>& channels) {
    return Endpoint() != nullptr && Endpoint()->GetChannelVolumes(channels);
}

bool SetMasterChannelVolumes(const std::vector<std::uint32_t>& channels) {
    const bool written = Endpoint() != nullptr && Endpoint()->SetChannelVolumes(channels);
    NoteMasterVolumeChange();
    return written;
}

void ReleaseMasterVolume() {
    LastKnownVolume().reset();
    TakeNewEndpoint(nullptr);
}

bool MasterVolumeChangeCount(std::uint64_t& count) {
    const bool reported = ChangesReported;
    count = Changes;
    return reported;
}

void NoteMasterVolumeChange() {
    ++Changes;
}

} // namespace levora
