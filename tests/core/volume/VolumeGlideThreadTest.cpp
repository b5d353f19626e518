#include "core/volume/VolumeGlideThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace levora {
namespace {

// A device the thread reaches from its own thread: every access is locked, and a
// test can hold the reads to catch the worker inside a cycle.
struct FakeDevice {
    std::uint32_t Volume = 0;
    std::vector<std::uint32_t> Writes;
    int Reads = 0;
    bool FailReads = false;
    bool HoldReads = false;
    std::thread::id LastCaller;
    // Counts the changes of Volume when set, as the sound server's endpoint does;
    // unset, the device cannot tell.
    std::optional<std::uint64_t> Changes;
    // The device holds volumes in steps of this many units (0: every unit).
    std::uint32_t StepUnits = 0;
    std::mutex Mutex;
    std::condition_variable Changed;

    VolumeDeviceAccess Access() {
        return {[this] {
                    std::unique_lock lock(Mutex);
                    ++Reads;
                    LastCaller = std::this_thread::get_id();
                    Changed.notify_all();
                    Changed.wait(lock, [this] { return !HoldReads; });
                    if (FailReads) {
                        throw std::runtime_error("no sound server");
                    }
                    return Volume;
                },
                [this](std::uint32_t v) {
                    const std::lock_guard lock(Mutex);
                    Writes.push_back(v);
                    LastCaller = std::this_thread::get_id();
                    Volume = v;
                    if (Changes) {
                        ++*Changes;
                    }
                    Changed.notify_all();
                },
                [this](std::uint64_t& count) {
                    const std::lock_guard lock(Mutex);
                    count = Changes.value_or(0);
                    return Changes.has_value();
                },
                [this](std::uint32_t a, std::uint32_t b) {
                    return StepUnits != 0 && a / StepUnits == b / StepUnits;
                }};
    }
    // Runs `change` under the lock and wakes a held read.
    template <typename Change> void Set(Change change) {
        const std::lock_guard lock(Mutex);
        change();
        Changed.notify_all();
    }
    template <typename Condition> bool WaitUntil(Condition condition) {
        std::unique_lock lock(Mutex);
        return Changed.wait_for(lock, std::chrono::seconds(5), condition);
    }
};

int32_t UpParamFor(int32_t upSpeed) {
    return 513 - upSpeed;
}
int32_t DownParamFor(int32_t downSpeed) {
    return 65 - downSpeed;
}

// A ready thread on `fake` at the given speeds, after 127 targets of `target`.
std::unique_ptr<VolumeGlideThread> ReadyThread(FakeDevice& fake, int32_t upSpeed, int32_t downSpeed,
                                               int32_t target) {
    auto t = std::make_unique<VolumeGlideThread>(fake.Access(), [] { return Tick{0}; });
    t->SetBlockPeriod(125);
    t->SetReady(true);
    t->SetUpParam(UpParamFor(upSpeed));
    t->SetDownParam(DownParamFor(downSpeed));
    for (int i = 0; i < 127; ++i) {
        t->PushTarget(target);
    }
    return t;
}

// One thread driven cycle by cycle on the test thread, which is the main thread.
class VolumeCycle : public ::testing::Test {
protected:
    VolumeCycle() {
        thread.SetBlockPeriod(125);
        thread.SetReady(true);
        SetSpeeds(320, 40);
    }
    void SetSpeeds(int32_t up, int32_t down) {
        thread.SetUpParam(UpParamFor(up));
        thread.SetDownParam(DownParamFor(down));
    }
    void PushMany(int32_t target, int n) {
        for (int i = 0; i < n; ++i) {
            thread.PushTarget(target);
        }
    }
    void Cycles(int n) {
        for (int i = 0; i < n; ++i) {
            thread.RunCycle();
        }
    }

    Tick now = 0;
    FakeDevice device;
    VolumeGlideThread thread{device.Access(), [this] { return now; }};
};

struct StepCase {
    uint32_t Device;
    int32_t Target;
    int32_t UpSpeed;
    int32_t DownSpeed;
    double Smooth;
    uint32_t Written;
};

TEST_F(VolumeCycle, OneLogarithmicStepTowardsTheGoal) {
    const StepCase cases[] = {
        {20000, 40000, 320, 40, 20135.41, 20135}, // up at the default speed
        {40000, 20000, 320, 40, 39736.88, 39736}, // down at the default speed
        {20000, 40000, 1, 40, 20000.0, 20000},    // up speed 1 freezes rising
        {40000, 20000, 320, 1, 40000.0, 40000},   // down speed 1 freezes falling
        {0, 40000, 320, 40, 0.0, 0},              // a silent device stays silent
    };
    // A value equal to the one read is not written again: it would change nothing.
    for (const auto& c : cases) {
        FakeDevice fake;
        fake.Volume = c.Device;
        const auto glide = ReadyThread(fake, c.UpSpeed, c.DownSpeed, c.Target);
        VolumeGlideThread& t = *glide;
        t.RunCycle();
        EXPECT_NEAR(t.GetSmoothVolume(), c.Smooth, 0.01) << c.Device << "->" << c.Target;
        EXPECT_EQ(fake.Volume, c.Written);
        EXPECT_EQ(fake.Writes.size(), c.Written == c.Device ? 0U : 1U);
    }
}

// The read is spared while the device's change count stands still, and made again
// once it moves; a device that cannot count is read every cycle.
TEST_F(VolumeCycle, ReadsOnlyWhenTheDeviceMayHaveChanged) {
    for (const bool counted : {true, false}) {
        FakeDevice fake;
        fake.Volume = 40000;
        if (counted) {
            fake.Changes = 0;
        }
        VolumeGlideThread t(fake.Access(), [] { return Tick{0}; });
        t.SetBlockPeriod(125);
        t.SetReady(true);
        for (int i = 0; i < 127; ++i) {
            t.PushTarget(40000);
        }
        for (int i = 0; i < 10; ++i) {
            t.RunCycle();
        }
        EXPECT_EQ(fake.Reads, counted ? 1 : 10) << "counted " << counted;
        EXPECT_TRUE(fake.Writes.empty());

        // Another program lowers the volume: the next cycle sees it and climbs back.
        fake.Volume = 20000;
        if (counted) {
            ++*fake.Changes;
        }
        t.RunCycle();
        ASSERT_EQ(fake.Writes.size(), 1U) << "counted " << counted;
        EXPECT_GT(fake.Writes[0], 20000U);
        EXPECT_LT(fake.Writes[0], 21000U);
    }
}

TEST_F(VolumeCycle, SpeedOneFreezesADirectionOverManyCycles) {
    SetSpeeds(1, 40);
    device.Volume = 20000;
    PushMany(40000, 127);
    Cycles(200);
    EXPECT_EQ(device.Volume, 20000U);

    SetSpeeds(320, 1);
    PushMany(10000, 127);
    Cycles(200);
    EXPECT_EQ(device.Volume, 20000U);
}

double Db(double a, double b) {
    return 20.0 * std::log10(a / b);
}

// The position arrives at the goal; the device keeps the last step worth a write,
// less than the smallest step away from it, from above and from below.
TEST_F(VolumeCycle, SteadyTargetsSettleOnTheGoal) {
    for (const std::uint32_t start : {65535U, 20000U}) {
        device.Volume = start;
        PushMany(40000, 127);
        Cycles(6000);
        EXPECT_NEAR(thread.GetSmoothVolume(), 40000.0, 1e-6) << start;
        EXPECT_NE(device.Volume, start);
        EXPECT_LT(std::abs(Db(device.Volume, 40000)), VolumeGlideThread::SmallestStepDb) << start;
    }
}

// Steps too small to hear are held back while the position moves on exactly as
// if each were written: the held-back remainder is the thread's own, not another
// program's change, and the first step that reaches the threshold is written.
TEST_F(VolumeCycle, HoldsBackInaudibleStepsAndKeepsItsExactPosition) {
    SetSpeeds(40, 40); // slow rise: each step is about 0.002 dB
    device.Volume = 20000;
    PushMany(40000, 127);
    double expected = 20000.0;
    double before = expected;
    std::size_t cycles = 0;
    while (device.Writes.empty()) {
        ASSERT_LT(cycles, 1000U);
        thread.RunCycle();
        before = expected;
        expected += VolumeGlideThread::VolumeStep(expected, 40000, UpParamFor(40), 25);
        ++cycles;
        ASSERT_NEAR(thread.GetSmoothVolume(), expected, 1e-6) << cycles;
    }
    EXPECT_GT(cycles, 3U);
    EXPECT_EQ(device.Writes[0], static_cast<std::uint32_t>(expected));
    EXPECT_GE(Db(device.Writes[0], 20000), VolumeGlideThread::SmallestStepDb);
    EXPECT_LT(Db(std::floor(before), 20000), VolumeGlideThread::SmallestStepDb);
    for (int i = 0; i < 200; ++i) {
        thread.RunCycle();
        expected += VolumeGlideThread::VolumeStep(expected, 40000, UpParamFor(40), 25);
    }
    EXPECT_NEAR(thread.GetSmoothVolume(), expected, 1e-6);
    for (std::size_t i = 1; i < device.Writes.size(); ++i) {
        EXPECT_GE(Db(device.Writes[i], device.Writes[i - 1]), VolumeGlideThread::SmallestStepDb);
    }
}

// A step is not written either while the device would hold it as the value it
// has (its own steps are coarser), however loud in our units.
TEST_F(VolumeCycle, HoldsBackStepsInsideOneStepOfTheDevice) {
    device.StepUnits = 2000;
    device.Volume = 20000;
    PushMany(40000, 127);
    thread.RunCycle(); // +0.06 dB, but the device's step covers 20000..21999
    EXPECT_TRUE(device.Writes.empty());
    while (device.Writes.empty() && thread.GetSmoothVolume() < 40000) {
        thread.RunCycle();
    }
    ASSERT_EQ(device.Writes.size(), 1U);
    EXPECT_GE(device.Writes[0], 22000U);
}

// Once no step towards the goal would be written, the driven thread sleeps: its
// cycles do nothing (no read, no move) but the heartbeat beats; a new target, the
// Ready flag or a block period wakes it for the next cycle.
TEST_F(VolumeCycle, SleepsOnceArrivedAndWakesOnATarget) {
    device.Volume = 40100; // 0.02 dB above the goal
    PushMany(40000, 127);
    thread.Step();
    EXPECT_TRUE(thread.IsAsleep());
    EXPECT_TRUE(device.Writes.empty());
    const int reads = device.Reads;
    const double position = thread.GetSmoothVolume();
    for (int i = 0; i < 100; ++i) {
        now += VolumeGlideThread::DefaultIntervalMs;
        thread.Step();
    }
    EXPECT_EQ(device.Reads, reads);
    EXPECT_EQ(thread.GetSmoothVolume(), position);
    EXPECT_TRUE(thread.IsResponsive());

    thread.PushTarget(20000);
    EXPECT_FALSE(thread.IsAsleep());
    for (int i = 0; i < 10 && device.Writes.empty(); ++i) {
        thread.Step();
        EXPECT_FALSE(thread.IsAsleep());
    }
    ASSERT_EQ(device.Writes.size(), 1U);
    EXPECT_LT(device.Writes[0], 40000U);

    // Nothing to glide sleeps too, until what was missing comes.
    thread.SetReady(false);
    thread.Step();
    EXPECT_TRUE(thread.IsAsleep());
    thread.SetReady(true);
    EXPECT_FALSE(thread.IsAsleep());
    thread.SetBlockPeriod(0);
    thread.Step();
    EXPECT_TRUE(thread.IsAsleep());
    thread.SetBlockPeriod(125);
    EXPECT_FALSE(thread.IsAsleep());
}

// A frozen direction and an inactive thread write nothing whatever comes next:
// they sleep; a thread that still glides does not.
TEST_F(VolumeCycle, SleepsOnlyWhenNoStepWouldBeWritten) {
    struct Case {
        int32_t UpSpeed;
        bool Active;
        uint32_t Device;
        bool Asleep;
    };
    const Case cases[] = {
        {320, true, 20000, false}, // gliding up
        {1, true, 20000, true},    // up speed 1: never rises
        {320, false, 20000, true}, // inactive
        {320, true, 39999, true},  // one unit below the goal
        {320, true, 39700, false}, // 0.07 dB below: a step will come
    };
    for (const Case& c : cases) {
        FakeDevice fake;
        fake.Volume = c.Device;
        const auto glide = ReadyThread(fake, c.UpSpeed, 40, 40000);
        VolumeGlideThread& t = *glide;
        t.SetActive(c.Active);
        if (!c.Active) {
            t.PushTarget(40000);
        }
        t.RunCycle();
        EXPECT_EQ(t.IsAsleep(), c.Asleep) << c.UpSpeed << " " << c.Active << " " << c.Device;
    }
}

TEST_F(VolumeCycle, KeepsItsFractionalPositionWhileNobodyElseMovesTheVolume) {
    device.Volume = 20000;
    PushMany(40000, 127);
    Cycles(2);
    const double expected = 20135.41 + VolumeGlideThread::VolumeStep(20135.41, 40000, 193, 25);
    EXPECT_NEAR(thread.GetSmoothVolume(), expected, 0.01);

    device.Volume = 30000; // moved by someone else: start from the device
    Cycles(1);
    EXPECT_NEAR(thread.GetSmoothVolume(),
                30000 + VolumeGlideThread::VolumeStep(30000, 40000, 193, 25), 1e-6);
}

// Goal = h/2 + L/8 + 3o/8, where h and L average the newest 15 and 127 entries
// over their positive ones only, and o is the newest target.
TEST_F(VolumeCycle, GoalAveragesCountOnlyPositiveEntriesAndTruncateTowardZero) {
    struct GoalCase {
        std::vector<int32_t> Pushes; // oldest first
        int64_t Goal;
    };
    const GoalCase cases[] = {
        {{30000, 0, 0, 0}, 15000 + 3750 + 0},
        {{30000, -10001}, (30000 - 10001) / 2 + (30000 - 10001) / 8 + (3 * -10001) / 8},
        {{40000, 40000, 20000}, 100000 / 3 / 2 + 100000 / 3 / 8 + 60000 / 8},
    };
    for (const auto& c : cases) {
        FakeDevice fake;
        fake.Volume = 50000;
        VolumeGlideThread t(fake.Access(), [] { return Tick{0}; });
        t.SetBlockPeriod(125);
        t.SetReady(true);
        t.SetUpParam(193);
        t.SetDownParam(25);
        for (const int32_t p : c.Pushes) {
            t.PushTarget(p);
        }
        t.RunCycle();
        const double goal = static_cast<double>(c.Goal);
        EXPECT_DOUBLE_EQ(t.GetSmoothVolume(),
                         50000 + VolumeGlideThread::VolumeStep(50000, goal, 193, 25));
    }
}

TEST_F(VolumeCycle, AfterDeactivationOlderEntriesStillShapeTheAverages) {
    device.Volume = 40000;
    PushMany(40000, 127);
    thread.SetActive(false);
    EXPECT_EQ(thread.GetTargetCount(), 0);
    thread.SetActive(true);
    thread.PushTarget(20000);
    EXPECT_EQ(thread.GetTargetCount(), 1);
    thread.RunCycle();
    const int32_t h = (20000 + 14 * 40000) / 15;
    const int32_t L = (20000 + 126 * 40000) / 127;
    const double goal = h / 2 + L / 8 + (3 * 20000) / 8;
    EXPECT_DOUBLE_EQ(thread.GetSmoothVolume(),
                     40000 + VolumeGlideThread::VolumeStep(40000, goal, 193, 25));
}

TEST_F(VolumeCycle, IdlesWithoutWorkToDo) {
    device.Volume = 30000;
    // Not ready: nothing happens, the thread sleeps.
    thread.SetReady(false);
    thread.PushTarget(40000);
    thread.RunCycle();
    EXPECT_TRUE(thread.IsAsleep());
    thread.SetReady(true);
    // No block period yet.
    thread.SetBlockPeriod(0);
    thread.RunCycle();
    EXPECT_TRUE(thread.IsAsleep());
    thread.SetBlockPeriod(125);
    // No valid target.
    thread.SetActive(false);
    thread.SetActive(true);
    thread.RunCycle();
    EXPECT_TRUE(thread.IsAsleep());
    // The oldest valid target is not positive.
    thread.PushTarget(0);
    thread.RunCycle();
    EXPECT_TRUE(thread.IsAsleep());
    EXPECT_EQ(device.Reads, 0);
    EXPECT_TRUE(device.Writes.empty());
}

TEST_F(VolumeCycle, InactiveThreadReadsButDoesNotWrite) {
    device.Volume = 30000;
    PushMany(40000, 10);
    thread.SetActive(false);
    thread.PushTarget(40000); // pushed after deactivation, still inactive
    Cycles(3);
    EXPECT_EQ(device.Reads, 3);
    EXPECT_TRUE(device.Writes.empty());
}

TEST_F(VolumeCycle, HistoryKeepsTheNewest1024Targets) {
    for (int32_t i = 1; i <= 1030; ++i) {
        thread.PushTarget(i);
    }
    EXPECT_EQ(thread.GetTargetCount(), 1024);
    EXPECT_EQ(thread.GetTarget(0), 1030);
    EXPECT_EQ(thread.GetTarget(1023), 7);
}

TEST_F(VolumeCycle, WrittenValueStaysInsideTheDeviceRange) {
    // An overshooting estimate may ask for more than the top of the range.
    device.Volume = 65535;
    PushMany(90000, 127);
    Cycles(50);
    EXPECT_GT(thread.GetSmoothVolume(), 65535.0);
    for (const uint32_t w : device.Writes) {
        EXPECT_LE(w, 65535U);
    }

    thread.SetVolumeRange(1000, 50000);
    device.Writes.clear();
    device.Volume = 1000;
    PushMany(1, 127);
    Cycles(50);
    for (const uint32_t w : device.Writes) {
        EXPECT_GE(w, 1000U);
    }
}

// A driver that runs the cycles on its own clock gets the worker's heartbeat and
// its permanent fault.
TEST_F(VolumeCycle, StepBeatsTheHeartbeatAndKeepsAFault) {
    device.Volume = 20000;
    PushMany(40000, 127);
    now = 5000;
    thread.Step();
    ASSERT_EQ(device.Writes.size(), 1U);
    now = 6000;
    EXPECT_TRUE(thread.IsResponsive());
    now = 6001;
    EXPECT_FALSE(thread.IsResponsive());

    device.FailReads = true;
    thread.Step();
    EXPECT_TRUE(thread.IsFaulted());
    device.FailReads = false;
    thread.Step();
    EXPECT_FALSE(thread.IsResponsive());
}

// --- the real worker thread ---

class VolumeWorker : public ::testing::Test {
protected:
    VolumeWorker() {
        device.Volume = 20000;
        thread.SetBlockPeriod(125);
        thread.SetUpParam(193);
        thread.SetDownParam(25);
        for (int i = 0; i < 127; ++i) {
            thread.PushTarget(40000);
        }
        thread.SetReady(true);
    }

    std::atomic<Tick> now{5000};
    FakeDevice device;
    VolumeGlideThread thread{device.Access(), [this] { return now.load(); }};
};

// The worker touches the device itself, and once WaitFor returns it writes nothing
// more: what the program gives back at its end stays.
TEST_F(VolumeWorker, WritesFromItsOwnThreadAndNothingAfterWaitFor) {
    thread.Start();
    ASSERT_TRUE(device.WaitUntil([&] { return !device.Writes.empty(); }));
    thread.Terminate();
    thread.WaitFor();
    std::size_t writes = 0;
    device.Set([&] {
        EXPECT_EQ(device.Writes[0], 20135U);
        EXPECT_NE(device.LastCaller, std::this_thread::get_id());
        writes = device.Writes.size();
        device.Volume = 1000; // given back by the program
    });
    std::this_thread::sleep_for(
        std::chrono::milliseconds(3 * VolumeGlideThread::DefaultIntervalMs));
    device.Set([&] {
        EXPECT_EQ(device.Writes.size(), writes);
        EXPECT_EQ(device.Volume, 1000U);
    });
}

TEST_F(VolumeWorker, ResponsiveUntilAMissedSecond) {
    device.Set([&] { device.HoldReads = true; });
    thread.Start();
    // Held inside its read: no heartbeat meanwhile.
    ASSERT_TRUE(device.WaitUntil([&] { return device.Reads >= 1; }));
    now = 5000 + 1000;
    EXPECT_TRUE(thread.IsResponsive());
    now = 5000 + 1001;
    EXPECT_FALSE(thread.IsResponsive());

    // The cycle writes (and reads what it wrote), ends and renews the heartbeat,
    // which has happened once the next cycle reads again.
    device.Set([&] { device.HoldReads = false; });
    ASSERT_TRUE(device.WaitUntil([&] { return device.Reads >= 3; }));
    EXPECT_TRUE(thread.IsResponsive());
    thread.Terminate();
    thread.WaitFor();
}

// The worker that has arrived waits for a new target instead of cycling, beats its
// heartbeat meanwhile, and glides again once a target comes.
TEST_F(VolumeWorker, SleepsWhenArrivedBeatsItsHeartbeatAndWakesOnATarget) {
    device.Set([&] { device.Volume = 40000; });
    thread.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!thread.IsAsleep() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(thread.IsAsleep());
    now = 5000 + 5000; // the heartbeat of the last cycle is now old
    while (!thread.IsResponsive() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(thread.IsResponsive()) << "beats while asleep";
    EXPECT_TRUE(thread.IsAsleep());
    device.Set([&] { EXPECT_TRUE(device.Writes.empty()); });

    thread.PushTarget(20000);
    ASSERT_TRUE(device.WaitUntil([&] { return !device.Writes.empty(); }));
    device.Set([&] { EXPECT_LT(device.Writes[0], 40000U); });
    thread.Terminate();
    thread.WaitFor();
}

TEST_F(VolumeWorker, AFaultIsPermanent) {
    device.Set([&] { device.FailReads = true; });
    thread.Start();
    // The second read comes after the first cycle has faulted.
    ASSERT_TRUE(device.WaitUntil([&] { return device.Reads >= 2; }));
    EXPECT_TRUE(thread.IsFaulted());
    EXPECT_FALSE(thread.IsResponsive());

    int reads = 0;
    device.Set([&] {
        device.FailReads = false;
        reads = device.Reads;
    });
    ASSERT_TRUE(device.WaitUntil([&] { return device.Reads >= reads + 2; }));
    EXPECT_FALSE(thread.IsResponsive());
    thread.Terminate();
    thread.WaitFor();
}

} // namespace
} // namespace levora
