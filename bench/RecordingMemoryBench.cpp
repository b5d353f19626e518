// Memory of a long recording: ten minutes of stereo-mixer blocks go through the
// capture device into its spool on disk; the process must not grow with them.
// Reported as rss_growth_kB (resident size after ten minutes minus after the
// first one, which lets the allocator and the spool's buffers settle) and as
// rss_growth_from_start_kB (minus before the recording started).
#include "FakeCaptureStream.h"
#include "platform/audio/CaptureDevice.h"
#include "platform/recording/posix/PosixRecordingFolder.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace levora;

namespace {

constexpr int kBlocksPerMinute = 60 * 8;
constexpr int kBlockBytes = 22050;

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "levora-bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        static QCoreApplication application(argc, argv);
    }
}

void BM_RecordingTenMinutesMemory(benchmark::State& state) {
    EnsureApplication();
    char pattern[] = "/tmp/levora-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern) != nullptr ? pattern : "";
    auto line = std::make_shared<testing::FakeCaptureLine>();
    std::vector<std::uint8_t> block(kBlockBytes);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(i * 31);
    }
    // Faster than real time, but slow enough for the disk: the queue never fills.
    auto record = [&](int blocks) {
        for (int i = 0; i < blocks; ++i) {
            line->Complete(block);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    };
    for (auto _ : state) {
        CaptureDevice device(line->Factory(), std::make_shared<PosixRecordingFolder>(folder),
                             SystemTick);
        device.Init();
        device.Start();
        const long beforeRecording = ResidentKiB();
        if (!device.StartRecording()) {
            state.SkipWithError(device.GetErrorText().c_str());
            break;
        }
        record(kBlocksPerMinute);
        const long settled = ResidentKiB();
        record(9 * kBlocksPerMinute);
        const long after = ResidentKiB();
        if (!device.StopRecording()) {
            state.SkipWithError(device.GetErrorText().c_str());
            break;
        }
        device.ClearRecording();
        state.counters["rss_growth_kB"] = static_cast<double>(after - settled);
        state.counters["rss_growth_from_start_kB"] = static_cast<double>(after - beforeRecording);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordingTenMinutesMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
