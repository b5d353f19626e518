#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace levora {

// The master volume of one playback device, as a linear amplitude 0.0..1.0 of its
// loudest channel. Implementations report failure (false) when the device or the
// sound server is gone; they never block for long. Calls may come from the main
// thread and from the volume thread, one at a time (MasterVolume serialises them).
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
    virtual bool SetChannelVolumes(const std::vector<std::uint32_t>& /*channels*/) { return false; }
    // True when the endpoint calls NoteChange for every change of what it reads,
    // whoever made it; otherwise readers must not rely on the count.
    virtual bool ReportsChanges() const { return false; }
    // True when the device would hold both levels as one value (its volume moves in
    // coarser steps): writing one over the other then changes nothing.
    virtual bool SameDeviceStep(double /*a*/, double /*b*/) const { return false; }

    // Where NoteChange counts; set by the master volume that takes the endpoint.
    void CountChangesIn(std::atomic<std::uint64_t>* changes) { changes_.store(changes); }

protected:
    // Any thread.
    void NoteChange() {
        if (std::atomic<std::uint64_t>* changes = changes_.load()) {
            ++*changes;
        }
    }

private:
    std::atomic<std::atomic<std::uint64_t>*> changes_{nullptr};
};

// Binds a new EndpointVolume to the then-default playback device, or returns null
// when there is none. The program hands in the sound server's; tests a fake.
using EndpointVolumeFactory = std::function<std::unique_ptr<EndpointVolume>()>;

// How the volume thread reaches the master volume, from its own thread: Read and
// Write must be safe to call there, and Write need not wait for the device's
// answer. Changes (may be empty) counts the changes of what Read reports, or is
// false when it cannot tell: while the count stands still, a read would give what
// the last read or write left, and the call is spared. SameStep (may be empty)
// tells whether the device holds two values as one.
struct VolumeDeviceAccess {
    std::function<std::uint32_t()> Read;
    std::function<void(std::uint32_t)> Write;
    std::function<bool(std::uint64_t& count)> Changes;
    std::function<bool(std::uint32_t a, std::uint32_t b)> SameStep;
};

// The system master volume and mute in device units (linear amplitude x 65535),
// through the endpoint of the default playback device. Safe to call from any
// thread: the endpoint is touched by one caller at a time.
class MasterVolume {
public:
    explicit MasterVolume(EndpointVolumeFactory factory);
    ~MasterVolume();
    MasterVolume(const MasterVolume&) = delete;
    MasterVolume& operator=(const MasterVolume&) = delete;

    // The endpoint's fixed range.
    std::int32_t VolumeMin() const { return 0; }
    std::int32_t VolumeMax() const { return 65535; }

    // Binds a fresh endpoint to the then-default device (start-up and every capture
    // start); false when none could be bound (later calls then fail).
    bool Bind();
    // Drops the endpoint and everything remembered about it.
    void Release();

    // On failure `volume` is still inside VolumeMin..VolumeMax, because callers use
    // it regardless: the last value known to be on the device, or VolumeMax if none is.
    bool GetVolume(std::uint32_t& volume);
    // Values above VolumeMax are refused: they would amplify beyond 100 %.
    bool SetVolume(std::uint32_t volume);
    // The same without waiting for the device's answer, for the many small steps of
    // a glide: false only when the value cannot be sent.
    bool SendVolume(std::uint32_t volume);
    // On failure `mute` is 1: an unreadable device counts as muted.
    bool GetMute(std::uint32_t& mute);
    bool SetMute(std::uint32_t mute);
    // The device's own per-channel values: what it holds exactly, which the units
    // above may round (PulseAudio's 32768 reads as 8191 units, which go back as 32767).
    bool GetChannelVolumes(std::vector<std::uint32_t>& channels);
    bool SetChannelVolumes(const std::vector<std::uint32_t>& channels);

    // Counts the changes of what GetVolume would report: binding, writes, and the
    // endpoint's own news. False when the endpoint does not report its changes, so
    // an unchanged count proves nothing.
    bool ChangeCount(std::uint64_t& count) const;
    // True when the device holds both volumes as one value.
    bool SameDeviceStep(std::uint32_t a, std::uint32_t b);

    // The volume thread's way here: reads, glide writes sent without waiting, and
    // the change count.
    VolumeDeviceAccess GlideAccess();

private:
    bool Write(std::uint32_t volume, bool (EndpointVolume::*write)(double));
    std::uint32_t VolumeFromScalar(double level) const;
    // The count moves first, so no reader trusts what it knew of the previous endpoint.
    void TakeEndpoint(std::unique_ptr<EndpointVolume> endpoint);

    const EndpointVolumeFactory factory_;
    std::atomic<std::uint64_t> changes_{0};
    std::atomic<bool> changesReported_{false};
    std::mutex mutex_; // guards what follows
    std::unique_ptr<EndpointVolume> endpoint_;
    std::optional<std::uint32_t> lastKnown_;
};

} // namespace levora
