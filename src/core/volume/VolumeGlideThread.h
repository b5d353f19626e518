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
class VolumeGlideThread {
public:
    static constexpr std::size_t HistoryLength = 1024;
    static constexpr std::uint32_t ResponsiveLimitMs = 1000;
    static constexpr int DefaultIntervalMs = 25;

    explicit VolumeGlideThread(VolumeDeviceAccess device, TickSource tick = SystemTick);
    ~VolumeGlideThread();
    VolumeGlideThread(const VolumeGlideThread&) = delete;
    VolumeGlideThread& operator=(const VolumeGlideThread&) = delete;

    // Device range the written value is kept in (0..65535 unless told otherwise).
    void SetVolumeRange(std::int32_t volumeMin, std::int32_t volumeMax);

    void SetActive(bool a);
    void PushTarget(std::int32_t t);
    bool IsResponsive();
    bool IsFaulted() const { return Faulted.load(); }
    void SetBlockPeriod(std::int32_t ms) { BlockPeriodMs.store(ms); }
    void SetDownParam(std::int32_t p) { DownParam.store(p); }
    void SetUpParam(std::int32_t p) { UpParam.store(p); }
    void SetReady(bool r) { Ready.store(r); }
    bool IsReady() const { return Ready.load(); }

    void Start();
    void Terminate();
    // Waits for the worker to end; after Terminate it ends within one cycle and
    // writes nothing more.
    void WaitFor();

    // One cycle as the worker runs it (a fault is kept, the heartbeat beats), for
    // a driver that runs the cycles on its own clock instead of starting the thread.
    void Step();

    // One cycle of the worker without the pause and the heartbeat. Returns
    // false when the thread is not ready (the worker then pauses briefly).
    bool RunCycle();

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
    bool RunGuarded();
    void ReadDeviceVolume();
    void WriteApplyValue();
    // What Read reports now, and the change count it belongs to.
    void NoteDeviceVolume();
    bool DeviceUnchanged() const;
    void Pause(std::chrono::milliseconds duration);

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
    // What the device held after the last read or write, and the change count
    // taken just before it; the cycles' own.
    std::uint32_t knownVolume_ = 0;
    std::uint64_t knownChanges_ = 0;
    bool known_ = false;
    VolumeDeviceAccess device_;
    TickSource tick_;
    std::thread worker_;
    std::atomic<bool> terminated_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
};

} // namespace levora
