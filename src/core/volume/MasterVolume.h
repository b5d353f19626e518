#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace levora {

// The master volume of one playback device, as a linear amplitude 0.0..1.0 of its
// loudest channel. Implementations report failure (false) when the device or the
// sound server is gone; they never block for long.
class EndpointVolume {
public:
    virtual ~EndpointVolume() = default;
    virtual bool GetMasterVolumeLevelScalar(double& level) = 0;
    virtual bool SetMasterVolumeLevelScalar(double level) = 0;
    // Sets the level without waiting for the device's answer; false only when it
    // cannot be sent. Reads give the sent level at once; should the device refuse
    // it later, reads give the device's own level again (a change like any other).
    virtual bool SendMasterVolumeLevelScalar(double level) {
        return SetMasterVolumeLevelScalar(level);
    }
    virtual bool GetMute(bool& muted) = 0;
    virtual bool SetMute(bool muted) = 0;
    // The device's own volume values, one per channel, for giving back exactly what
    // was found; a device without them reports failure.
    virtual bool GetChannelVolumes(std::vector<std::uint32_t>& /*channels*/) { return false; }
    virtual bool SetChannelVolumes(const std::vector<std::uint32_t>& /*channels*/) {
        return false;
    }
    // True when the endpoint calls NoteMasterVolumeChange for every change of what
    // it reads, whoever made it; otherwise readers must not rely on the count.
    virtual bool ReportsChanges() const { return false; }
};

// Binds a new EndpointVolume to the then-default playback device, or returns null
// when there is none. The program installs the sound server's; tests install a fake.
using EndpointVolumeFactory = std::function<std::unique_ptr<EndpointVolume>()>;
void SetEndpointVolumeFactory(EndpointVolumeFactory factory);

// Device volume units: linear amplitude x 65535.
extern bool UseEndpointVolume;
extern std::int32_t VolumeMin;
extern std::int32_t VolumeMax;

// Main thread only. Every InitMixer binds a fresh endpoint to the current default
// device; false when none could be bound (later calls then fail).
bool InitMixer();
bool InitVolumeControl();
bool InitMuteControl();

// On failure `volume` is still inside VolumeMin..VolumeMax, because callers use it
// regardless: the last value known to be on the device, or VolumeMax if none is.
bool GetMasterVolume(std::uint32_t& volume);
// Values above VolumeMax are refused: they would amplify beyond 100 %.
bool SetMasterVolume(std::uint32_t volume);
// The same without waiting for the device's answer, for the many small steps of a
// glide: false only when the value cannot be sent.
bool SendMasterVolume(std::uint32_t volume);
// On failure `mute` is 1: an unreadable device counts as muted.
bool GetMasterMute(std::uint32_t& mute);
bool SetMasterMute(std::uint32_t mute);
// The device's own per-channel values: what it holds exactly, which the units
// above may round (PulseAudio's 32768 reads as 8191 units, which go back as 32767).
bool GetMasterChannelVolumes(std::vector<std::uint32_t>& channels);
bool SetMasterChannelVolumes(const std::vector<std::uint32_t>& channels);

// Drops the endpoint and everything remembered about it, e.g. at shutdown.
void ReleaseMasterVolume();

// Any thread. Counts the changes of what GetMasterVolume would report: binding,
// writes, and the endpoint's own news. False when the endpoint does not report its
// changes, so an unchanged count proves nothing.
bool MasterVolumeChangeCount(std::uint64_t& count);
// Any thread; called by endpoints that report their changes.
void NoteMasterVolumeChange();

} // namespace levora
