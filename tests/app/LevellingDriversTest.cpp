// The window and levora-sim drive the one levelling loop: the same programme fed
// through both, on one simulated clock, leaves the same master volume after
// every block.
#include "MainWindowFixture.h"

#include "LevellingSimulation.h"
#include "SimParams.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstddef>

using namespace levora;
using namespace levora::testing;

namespace {

constexpr std::int32_t kRate = 48000;
constexpr std::int32_t kBlockMs = LevellingSession::kBlockPeriodMs;
constexpr std::int32_t kBlockFrames = kRate * kBlockMs / 1000;
constexpr std::int32_t kCyclesPerBlock = kBlockMs / VolumeGlideThread::DefaultIntervalMs;

// A loopback source whose blocks the test hands over itself on the simulated
// clock; how loopback capture gathers its blocks in real time is not compared here.
class HandFedLoopback : public CaptureDevice {
public:
    // It never records, so it has no recording folder.
    HandFedLoopback()
        : CaptureDevice([] { return std::unique_ptr<CaptureStream>(); }, nullptr, SystemTick) {}
    bool Init() override { return true; }
    bool Start() override { return true; }
    bool Close() override { return true; }
    bool IsAlive() override { return true; }
    std::int32_t IsLoopback() override { return 1; }
    void Deliver(std::int32_t count, ChannelPair channels) { OnBlock(this, count, channels); }
};

// Stereo, a whole number of blocks: talk-like sound below the target, a sudden
// full-scale tone (a forced correction at -40 dB), loud talk-like sound, quiet
// again, silence.
// The right channel differs from the left, so a swap or a lost channel shows.
Pcm16Audio Programme() {
    struct Section {
        double Amplitude;
        double Seconds;
    };
    const Section sections[] = {{0.02, 2}, {1.0, 1}, {0.6, 3}, {0.02, 3}, {0.0, 2}};
    Pcm16Audio audio{kRate, 2, {}};
    for (const Section& section : sections) {
        const bool tone = section.Amplitude >= 1.0;
        for (int i = 0; i < static_cast<int>(section.Seconds * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double left = tone ? std::sin(2 * M_PI * 1000 * t)
                                     : section.Amplitude * (0.6 * std::sin(2 * M_PI * 300 * t) +
                                                            0.4 * std::sin(2 * M_PI * 1250 * t));
            const double right = section.Amplitude * std::sin(2 * M_PI * 4000 * t);
            for (const double value : {left, right}) {
                audio.Samples.push_back(static_cast<std::int16_t>(
                    std::clamp(std::lround(value * 32767), -32768L, 32767L)));
            }
        }
    }
    return audio;
}

class LevellingDrivers : public MainWindowFixture {
protected:
    LevellingDrivers() {
        tick = [this] { return static_cast<Tick>(nowMs); };
    }

    std::vector<TraceRow> SimulatorTrace(const Pcm16Audio& audio) {
        LoadSettings();
        LevellingRun run = RunLevelling(audio, ParamsFrom(SimOptions{}));
        GlobalSettings = {};
        return std::move(run.Trace);
    }

    // The window with its volume thread's cycles and its capture watch run on the
    // simulated clock at the simulator's pace: five cycles, then the block, and
    // the watch once a second.
    std::vector<std::uint32_t> WindowTrace(const Pcm16Audio& audio) {
        MainWindow::Services services = FakeServices();
        HandFedLoopback* source = nullptr;
        services.MakeLoopbackDevice = [&source] {
            auto handFed = std::make_unique<HandFedLoopback>();
            source = handFed.get();
            return handFed;
        };
        services.Glide = GlideCycles::Driven;
        nowMs = 0;
        MainWindow& f = StartForm(std::move(services));
        QTimer* watch = f.findChild<QTimer*>(QStringLiteral("DeviceCheckTimer"));
        EXPECT_NE(watch, nullptr);
        EXPECT_NE(source, nullptr);
        if (watch == nullptr || source == nullptr) {
            return {};
        }
        watch->stop();
        MasterVolume probe(MemoryEndpointVolumeFactory(defaultDevice));
        probe.Bind();

        std::vector<std::uint32_t> trace;
        std::vector<std::int32_t> left(kBlockFrames);
        std::vector<std::int32_t> right(kBlockFrames);
        const std::int32_t* pair[2] = {left.data(), right.data()};
        const std::int64_t blocks = audio.Frames() / kBlockFrames;
        for (std::int64_t block = 0; block < blocks; ++block) {
            const std::int64_t startMs = block * kBlockMs;
            for (std::int32_t cycle = 0; cycle < kCyclesPerBlock; ++cycle) {
                nowMs = startMs + cycle * VolumeGlideThread::DefaultIntervalMs;
                f.Levelling().RunGlideCycle();
            }
            nowMs = startMs + kBlockMs;
            const std::size_t first = static_cast<std::size_t>(block * kBlockFrames) * 2;
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlockFrames); ++i) {
                left[i] = audio.Samples[first + 2 * i];
                right[i] = audio.Samples[first + 2 * i + 1];
            }
            source->Deliver(kBlockFrames, pair);
            if (nowMs % 1000 == 0) {
                f.DeviceCheckTimerTimer();
                watch->stop();
            }
            std::uint32_t volume = 0;
            probe.GetVolume(volume);
            trace.push_back(volume);
        }
        f.EndBtnClick();
        form.reset();
        return trace;
    }

    std::int64_t nowMs = 0;
};

TEST_F(LevellingDrivers, TheWindowAndLevoraSimLeaveTheSameVolumeAfterEveryBlock) {
    struct Case {
        std::int32_t TargetDb;
        bool AiOn;
    };
    const Pcm16Audio audio = Programme();
    for (const Case c : {Case{-40, false}, Case{-32, true}}) {
        StoreSettings([&](LevoraSettings& settings) {
            settings.SoundSourceType = 1;
            settings.Slots[0].MaxAvgVolDb = c.TargetDb;
            settings.Slots[0].AiOn = c.AiOn;
        });
        const std::vector<TraceRow> simulated = SimulatorTrace(audio);
        const std::vector<std::uint32_t> window = WindowTrace(audio);
        ASSERT_EQ(window.size(), simulated.size()) << c.TargetDb;

        std::size_t forced = 0;
        std::uint32_t lowest = 65535;
        for (std::size_t i = 0; i < window.size(); ++i) {
            ASSERT_EQ(window[i], simulated[i].Volume)
                << "target " << c.TargetDb << " AI " << c.AiOn << ": block " << i;
            forced += simulated[i].Forced ? 1U : 0U;
            lowest = std::min(lowest, simulated[i].Volume);
        }
        // The programme takes the loop through its main paths.
        EXPECT_LT(lowest, 30000U) << c.TargetDb;
        if (c.TargetDb == -40) {
            EXPECT_GT(forced, 0U);
        }
    }
}

} // namespace
