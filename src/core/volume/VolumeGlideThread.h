#pragma once

#include "core/common/Tick.h"
#include "core/volume/MasterVolume.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace levora {

// Glides the master volume towards the recent targets of the per-block
// decision: every 25 ms it averages the targets into a goal, reads the device
// and takes a logarithmic step, at separate speeds up and down. It reads and
// writes the device itself, from its own thread (or from its driver's, see Step).
//
// A step the ear cannot tell (under SmallestStepDb, or inside one step of the
// device) is not written: the thread keeps its exact position and counts what
// it held back as its own. Once no step towards the goal would be written any
// more, or there is nothing to glide, it sleeps until a new target (or Ready,
// or a block period) comes, beating its heartbeat every HeartbeatMs meanwhile.
class VolumeGlideThread {
public:
    static constexpr std::size_t HistoryLength = 1024;
    static constexpr std::uint32_t ResponsiveLimitMs = 1000;
    static constexpr int DefaultIntervalMs = 25;
    static constexpr int HeartbeatMs = 500;
    static constexpr double SmallestStepDb = 0.05;

    explicit VolumeGlideThread(VolumeDeviceAccess device, TickSource tick = SystemTick);
    ~VolumeGlideThread();
    VolumeGlideThread(const VolumeGlideThread&) = delete;
    VolumeGlideThread& operator=(const VolumeGlideThread&) = delete;

    // Device range the written value is kept in (0..65535 unless told otherwise).
    void SetVolumeRange(std::int32_t volumeMin, std::int32_t volumeMax);
    // The smallest change written (SmallestStepDb unless told otherwise); 0 writes
    // every change of the whole value, as a comparison for the default.
    void SetSmallestStepDb(double db) { smallestStepDb_.store(db); }

    void SetActive(bool a);
    void PushTarget(std::int32_t t);
    bool IsResponsive();
    bool IsFaulted() const { return Faulted.load(); }
    void SetBlockPeriod(std::int32_t ms);
    void SetDownParam(std::int32_t p) { DownParam.store(p); }
    void SetUpParam(std::int32_t p) { UpParam.store(p); }
    void SetReady(bool r);
    bool IsReady() const { return Ready.load(); }

    void Start();
    void Terminate();
    // Waits for the worker to end; after Terminate it ends within one cycle and
    // writes nothing more.
    void WaitFor();

    // One cycle as the worker runs it (skipped while asleep; a fault is kept, the
    // heartbeat beats), for a driver that runs the cycles on its own clock
    // instead of starting the thread.
    void Step();

    // One cycle of the worker without the heartbeat, asleep or not; it decides
    // whether the thread sleeps after it.
    void RunCycle();
    // Nothing new has come since a cycle found nothing more to write.
    bool IsAsleep() const;

    // The step in device units from O towards the goal P (log domain).
    static double VolumeStep(double O, double P, std::int32_t upParam, std::int32_t downParam);

    std::int32_t GetTargetCount();
    std::int32_t GetTarget(std::size_t index);
    double GetSmoothVolume() const { return SmoothVolume; }
    std::int32_t GetApplyValue() const { return ApplyValue; }
    bool IsActive() const { return Active.load(); }
    std::int32_t GetDownParam() const { return DownParam.load(); }
    std::int32_t GetUpParam() const { return UpParam.load(); }

private:
    void Execute();
    // RunCycle with a fault kept instead of thrown.
    void RunGuarded();
    // The cycle proper; false when nothing more would be written until something
    // new comes.
    bool Glide();
    void ReadDeviceVolume();
    void WriteApplyValue();
    // Whether the device moving from `held` to `value` is worth a write.
    bool Audible(std::int32_t held, std::int32_t value) const;
    std::int32_t InRange(double volume) const;
    // What Read reports now, and the change count it belongs to.
    void NoteDeviceVolume();
    bool DeviceUnchanged() const;
    void Pause(std::chrono::milliseconds duration);
    // Ends a sleep: the next cycle runs.
    void Wake();

    std::array<std::int32_t, HistoryLength> TargetHistory{};
    std::int32_t TargetCount = 0;
    double SmoothVolume = 65535.0;
    std::atomic<Tick> HeartbeatTick{0};
    std::atomic<bool> Faulted{false};
    std::mutex Lock;
    std::atomic<bool> Active{true};
    std::atomic<std::int32_t> BlockPeriodMs{0};
    const int IntervalMs = DefaultIntervalMs;
    std::int32_t ApplyValue = 0;
    std::atomic<std::int32_t> DownParam{32};
    std::atomic<std::int32_t> UpParam{128};
    std::atomic<bool> Ready{false};
    double DeviceVolume = 0.0;

    std::atomic<std::int32_t> volumeMin_{0};
    std::atomic<std::int32_t> volumeMax_{65535};
    std::atomic<double> smallestStepDb_{SmallestStepDb};
    // What the device held after the last read or write, and the change count
    // taken just before it; the cycles' own.
    std::uint32_t knownVolume_ = 0;
    std::uint64_t knownChanges_ = 0;
    bool known_ = false;
    // The device's volume that the position stands for (the last value written,
    // or held while the steps since were held back): reading it means nobody else
    // moved the volume. The cycles' own.
    std::int32_t ownVolume_ = 0;
    bool ownKnown_ = false;
    // Asleep while wakes_ still equals the count taken by the cycle that chose to sleep.
    std::atomic<std::uint64_t> wakes_{0};
    std::atomic<std::uint64_t> sleepFrom_{0};
    std::atomic<bool> asleep_{false};
    VolumeDeviceAccess device_;
    TickSource tick_;
    std::thread worker_;
    std::atomic<bool> terminated_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
};

} // namespace levora
