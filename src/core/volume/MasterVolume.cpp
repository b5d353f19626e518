/*
 * Wraps one EndpointVolume behind a mutex, converting between its 0.0..1.0 level and integer units
 * 0..65535. It remembers the last value read or written as a fallback. A shared atomic count rises
 * on every bind, release and write attempt, and on the endpoint's own changes when it reports
 * them. The volume thread reads this count through GlideAccess to skip reads while nothing has
 * changed.
 */
#include "core/volume/MasterVolume.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace levora {

MasterVolume::MasterVolume(EndpointVolumeFactory factory) : factory_(std::move(factory)) {}

MasterVolume::~MasterVolume() {
    Release();
}

void MasterVolume::TakeEndpoint(std::unique_ptr<EndpointVolume> endpoint) {
    // A null endpoint also counts as a change and turns reporting off, so with no device an
    // unchanged count is never trusted.
    ++changes_;
    endpoint_ = std::move(endpoint);
    if (endpoint_ != nullptr) {
        endpoint_->CountChangesIn(&changes_);
    }
    changesReported_ = endpoint_ != nullptr && endpoint_->ReportsChanges();
}

bool MasterVolume::Bind() {
    // The factory runs before the lock is taken, so binding does not hold up other callers; an
    // empty factory binds nothing.
    std::unique_ptr<EndpointVolume> endpoint = factory_ ? factory_() : nullptr;
    const std::lock_guard lock(mutex_);
    TakeEndpoint(std::move(endpoint));
    return endpoint_ != nullptr;
}

void MasterVolume::Release() {
    const std::lock_guard lock(mutex_);
    lastKnown_.reset();
    TakeEndpoint(nullptr);
}

std::uint32_t MasterVolume::VolumeFromScalar(double level) const {
    const double clamped = std::clamp(level, 0.0, 1.0);
    // Truncates as the unit is defined (0.5 reads 32767); the tiny allowance keeps
    // a value we wrote, v / VolumeMax, from reading back as v - 1.
    const double units = std::floor(static_cast<double>(VolumeMax()) * clamped + 1e-6);
    return static_cast<std::uint32_t>(
        std::clamp(units, static_cast<double>(VolumeMin()), static_cast<double>(VolumeMax())));
}

bool MasterVolume::GetVolume(std::uint32_t& volume) {
    const std::lock_guard lock(mutex_);
    double level = 0.0;
    if (endpoint_ == nullptr || !endpoint_->GetMasterVolumeLevelScalar(level)) {
        volume = lastKnown_.value_or(static_cast<std::uint32_t>(VolumeMax()));
        return false;
    }
    volume = VolumeFromScalar(level);
    lastKnown_ = volume;
    return true;
}

bool MasterVolume::Write(std::uint32_t volume, bool (EndpointVolume::*write)(double)) {
    const std::lock_guard lock(mutex_);
    if (endpoint_ == nullptr || volume > static_cast<std::uint32_t>(VolumeMax())) {
        return false;
    }
    // A write of v sends v / 65535; e.g. 32768 reads back as 32768 rather than 32767 thanks to the
    // allowance in VolumeFromScalar.
    const bool written =
        (*endpoint_.*write)(static_cast<double>(volume) / static_cast<double>(VolumeMax()));
    if (written) {
        lastKnown_ = volume;
    }
    // The count rises even when the write fails, so readers read the device again rather than
    // trust what they knew.
    ++changes_;
    return written;
}

bool MasterVolume::SetVolume(std::uint32_t volume) {
    return Write(volume, &EndpointVolume::SetMasterVolumeLevelScalar);
}

bool MasterVolume::SendVolume(std::uint32_t volume) {
    return Write(volume, &EndpointVolume::SendMasterVolumeLevelScalar);
}

bool MasterVolume::GetMute(std::uint32_t& mute) {
    const std::lock_guard lock(mutex_);
    bool muted = true;
    const bool ok = endpoint_ != nullptr && endpoint_->GetMute(muted);
    mute = (!ok || muted) ? 1U : 0U;
    return ok;
}

bool MasterVolume::SetMute(std::uint32_t mute) {
    const std::lock_guard lock(mutex_);
    return endpoint_ != nullptr && endpoint_->SetMute(mute != 0);
}

bool MasterVolume::GetChannelVolumes(std::vector<std::uint32_t>& channels) {
    const std::lock_guard lock(mutex_);
    return endpoint_ != nullptr && endpoint_->GetChannelVolumes(channels);
}

bool MasterVolume::SetChannelVolumes(const std::vector<std::uint32_t>& channels) {
    const std::lock_guard lock(mutex_);
    const bool written = endpoint_ != nullptr && endpoint_->SetChannelVolumes(channels);
    ++changes_;
    return written;
}

bool MasterVolume::ChangeCount(std::uint64_t& count) const {
    const bool reported = changesReported_;
    count = changes_;
    return reported;
}

bool MasterVolume::SameDeviceStep(std::uint32_t a, std::uint32_t b) {
    const std::lock_guard lock(mutex_);
    const auto max = static_cast<double>(VolumeMax());
    // Units are turned into the 0..1 scale with the same divisor that writes use, so the endpoint
    // compares the levels exactly as they would be sent.
    return endpoint_ != nullptr &&
           endpoint_->SameDeviceStep(static_cast<double>(a) / max, static_cast<double>(b) / max);
}

// The lambdas capture this, so the returned access must not outlive this MasterVolume; Read
// ignores failure and returns GetVolume's fallback value.
VolumeDeviceAccess MasterVolume::GlideAccess() {
    return {.Read =
                [this] {
                    std::uint32_t volume = 0;
                    GetVolume(volume);
                    return volume;
                },
            .Write = [this](std::uint32_t volume) { SendVolume(volume); },
            .Changes = [this](std::uint64_t& count) { return ChangeCount(count); },
            .SameStep = [this](std::uint32_t a, std::uint32_t b) { return SameDeviceStep(a, b); }};
}

} // namespace levora
