#include "core/volume/VolumeGlideThread.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace levora {

namespace {

constexpr double MaxStep = 1048576.0;

// Sum of entries [0, n) divided by the number of positive ones; non-positive
// entries count in the sum only. `valid` is false when none is positive.
struct PositiveAverage {
    std::int32_t Value = 0;
    bool Valid = false;
};

PositiveAverage AverageOfPositive(const std::int32_t* entries, std::size_t n) {
    std::int64_t sum = 0;
    std::int64_t positive = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += entries[i];
        positive += entries[i] > 0 ? 1 : 0;
    }
    if (positive == 0) {
        return {};
    }
    return {static_cast<std::int32_t>(sum / positive), true};
}

} // namespace

VolumeGlideThread::VolumeGlideThread(VolumeDeviceAccess device, TickSource tick)
    : device_(std::move(device)), tick_(std::move(tick)) {}

VolumeGlideThread::~VolumeGlideThread() {
    if (worker_.joinable()) {
        Terminate();
        WaitFor();
    }
}

void VolumeGlideThread::SetVolumeRange(std::int32_t volumeMin, std::int32_t volumeMax) {
    volumeMin_.store(volumeMin);
    volumeMax_.store(std::max(volumeMin, volumeMax));
}

void VolumeGlideThread::SetActive(bool a) {
    Active.store(a);
    if (!a) {
        std::lock_guard guard(Lock);
        TargetCount = 0;
    }
}

void VolumeGlideThread::PushTarget(std::int32_t t) {
    {
        std::lock_guard guard(Lock);
        std::copy_backward(TargetHistory.begin(), TargetHistory.end() - 1, TargetHistory.end());
        TargetHistory[0] = t;
        if (TargetCount < static_cast<std::int32_t>(HistoryLength)) {
            ++TargetCount;
        }
    }
    Wake();
}

void VolumeGlideThread::SetBlockPeriod(std::int32_t ms) {
    BlockPeriodMs.store(ms);
    Wake();
}

void VolumeGlideThread::SetReady(bool r) {
    Ready.store(r);
    Wake();
}

void VolumeGlideThread::Wake() {
    {
        std::lock_guard guard(pauseMutex_);
        ++wakes_;
    }
    // Only a sleeper is woken: between two cycles a notice would only cost a
    // wake-up. A cycle that chooses to sleep after the count moved stays awake.
    if (asleep_.load()) {
        pauseWake_.notify_all();
    }
}

bool VolumeGlideThread::IsAsleep() const {
    return asleep_.load() && wakes_.load() == sleepFrom_.load();
}

bool VolumeGlideThread::IsResponsive() {
    std::lock_guard guard(Lock);
    return !Faulted.load() && WithinMs(tick_(), HeartbeatTick.load(), ResponsiveLimitMs);
}

std::int32_t VolumeGlideThread::GetTargetCount() {
    std::lock_guard guard(Lock);
    return TargetCount;
}

std::int32_t VolumeGlideThread::GetTarget(std::size_t index) {
    std::lock_guard guard(Lock);
    return TargetHistory.at(index);
}

void VolumeGlideThread::Start() {
    if (worker_.joinable()) {
        return;
    }
    terminated_.store(false);
    worker_ = std::thread([this] { Execute(); });
}

void VolumeGlideThread::Terminate() {
    terminated_.store(true);
    { std::lock_guard guard(pauseMutex_); }
    pauseWake_.notify_all();
}

void VolumeGlideThread::WaitFor() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void VolumeGlideThread::Pause(std::chrono::milliseconds duration) {
    std::unique_lock guard(pauseMutex_);
    pauseWake_.wait_for(guard, duration, [this] { return terminated_.load(); });
}

void VolumeGlideThread::RunGuarded() {
    try {
        RunCycle();
    } catch (...) {
        // A fault is permanent: the device watch sees IsResponsive turn
        // false and restarts capture.
        Faulted.store(true);
    }
}

void VolumeGlideThread::Step() {
    if (!IsAsleep()) {
        RunGuarded();
    }
    HeartbeatTick.store(tick_());
}

void VolumeGlideThread::Execute() {
    Faulted.store(false);
    HeartbeatTick.store(tick_());
    for (;;) {
        if (!IsAsleep()) {
            RunGuarded();
        }
        HeartbeatTick.store(tick_());
        if (terminated_.load()) {
            break;
        }
        if (IsAsleep()) {
            std::unique_lock guard(pauseMutex_);
            pauseWake_.wait_for(guard, std::chrono::milliseconds(HeartbeatMs),
                                [this] { return terminated_.load() || !IsAsleep(); });
        } else {
            Pause(std::chrono::milliseconds(IntervalMs));
        }
    }
}

double VolumeGlideThread::VolumeStep(double O, double P, std::int32_t upParam,
                                     std::int32_t downParam) {
    const double R = std::log10(std::max(P, 1.0)) - std::log10(std::max(O, 1.0));
    if (R > 0.0) {
        const double fraction = 1.0 - static_cast<double>(upParam) / 512.0;
        return std::min(MaxStep, O * std::pow(10.0, R * fraction / 64.0) - O);
    }
    if (R < 0.0) {
        const double fraction = 1.0 - static_cast<double>(downParam) / 64.0;
        return std::max(-MaxStep, O * std::pow(10.0, R * fraction / 64.0) - O);
    }
    return 0.0;
}

void VolumeGlideThread::RunCycle() {
    // Taken first: whatever comes during the cycle wakes the thread again.
    const std::uint64_t wakes = wakes_.load();
    const bool gliding = Glide();
    sleepFrom_.store(wakes);
    asleep_.store(!gliding);
}

bool VolumeGlideThread::Glide() {
    if (!Ready.load()) {
        return false;
    }
    std::int32_t o = 0;
    std::int32_t h = 0;
    std::int32_t L = 0;
    {
        std::lock_guard guard(Lock);
        if (BlockPeriodMs.load() == 0 || TargetCount == 0) {
            return false;
        }
        const std::int32_t oldest = TargetHistory[static_cast<std::size_t>(TargetCount - 1)];
        if (oldest <= 0) {
            return false;
        }
        o = TargetHistory[0];
        const PositiveAverage a15 = AverageOfPositive(TargetHistory.data(), 15);
        h = a15.Valid && a15.Value != 0 ? a15.Value : oldest;
        const PositiveAverage a127 = AverageOfPositive(TargetHistory.data(), 127);
        L = a127.Valid && a127.Value != 0 ? a127.Value : h;
    }

    if (DeviceUnchanged()) {
        DeviceVolume = static_cast<double>(knownVolume_);
    } else {
        ReadDeviceVolume();
    }
    const double read = DeviceVolume;
    const auto held = static_cast<std::int32_t>(read);
    double O = DeviceVolume;
    if ((ownKnown_ && held == ownVolume_) || std::abs(O - SmoothVolume) < 1.0) {
        // Nobody else moved the volume: keep the fractional position, with the
        // steps held back.
        O = SmoothVolume;
        DeviceVolume = O;
    }

    // About the last 2 s (h), the last 16 s (L) and the newest target (o).
    const std::int64_t goal = h / 2 + L / 8 + (3 * static_cast<std::int64_t>(o)) / 8;
    const double step = VolumeStep(O, static_cast<double>(goal), UpParam.load(), DownParam.load());
    SmoothVolume = O + step;
    // Never write outside the device range: above the top the sound server
    // would amplify beyond 100 %.
    ApplyValue = InRange(SmoothVolume);

    const bool active = Active.load();
    if (active && Audible(held, ApplyValue)) {
        WriteApplyValue();
        ownVolume_ = ApplyValue;
        ownKnown_ = true;
        return true;
    }
    // Held back, the device keeps what it holds and the rest stays ours. An
    // inactive thread writes nothing, and follows whoever moves the volume.
    ownVolume_ = held;
    ownKnown_ = active;
    // The whole values the glide nears without a new target: one short of the
    // goal from below, the goal itself from above.
    const std::int64_t nearest = step > 0.0 ? goal - 1 : goal;
    return active && step != 0.0 && Audible(held, InRange(static_cast<double>(nearest)));
}

std::int32_t VolumeGlideThread::InRange(double volume) const {
    const double low = static_cast<double>(volumeMin_.load());
    const double high = static_cast<double>(volumeMax_.load());
    return static_cast<std::int32_t>(std::clamp(volume, low, high));
}

bool VolumeGlideThread::Audible(std::int32_t held, std::int32_t value) const {
    // Writing back the value just read changes nothing on the device (most
    // cycles once the glide has settled).
    if (value == held) {
        return false;
    }
    if (device_.SameStep && device_.SameStep(static_cast<std::uint32_t>(std::max(held, 0)),
                                             static_cast<std::uint32_t>(std::max(value, 0)))) {
        return false;
    }
    if (held <= 0 || value <= 0) {
        return true;
    }
    const double db = 20.0 * std::log10(static_cast<double>(value) / static_cast<double>(held));
    return std::abs(db) >= smallestStepDb_.load();
}

void VolumeGlideThread::ReadDeviceVolume() {
    NoteDeviceVolume();
    DeviceVolume = static_cast<double>(knownVolume_);
}

void VolumeGlideThread::WriteApplyValue() {
    {
        std::lock_guard guard(Lock);
        device_.Write(static_cast<std::uint32_t>(ApplyValue));
    }
    // What the next cycle would read, unless something changes it meanwhile.
    NoteDeviceVolume();
}

void VolumeGlideThread::NoteDeviceVolume() {
    // The count is taken first: a change that slips in before the read moves it.
    known_ = device_.Changes && device_.Changes(knownChanges_);
    knownVolume_ = device_.Read();
}

bool VolumeGlideThread::DeviceUnchanged() const {
    std::uint64_t changes = 0;
    return known_ && device_.Changes(changes) && changes == knownChanges_;
}

} // namespace levora
