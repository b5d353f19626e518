#include "LevellingSimulation.h"

#include "SimulatedMasterVolume.h"

#include "core/analysis/BandAnalyzer.h"
#include "core/audio/StereoSampleBlock.h"
#include "core/common/MainThreadCalls.h"
#include "core/volume/KalmanFilter.h"
#include "core/volume/VolumeGlideThread.h"
#include "core/volume/VolumeBar.h"

#include <algorithm>

namespace levora {

namespace {

constexpr std::int32_t kBlockPeriodMs = 125;
constexpr std::int32_t kCyclesPerBlock = kBlockPeriodMs / VolumeGlideThread::DefaultIntervalMs;
constexpr std::int64_t kDeviceWatchMs = 1000;
constexpr std::int32_t kVolumeMin = 0;
constexpr std::int32_t kVolumeMax = 65535;

// The main window's part of the run: it owns the analysis, the decision
// state, the filter and the volume thread, as at start-up, and serves the
// thread's device calls on this (its constructing) thread.
class Simulation {
public:
    Simulation(const Pcm16Audio& input, const LevellingParams& params)
        : input_(input), params_(params), device_(params.StartVolume),
          thread_(calls_, device_.Access(), [this] { return static_cast<Tick>(nowMs_); }) {
        analyzer_.WindowType = params.FftWindowType;
        thread_.SetVolumeRange(kVolumeMin, kVolumeMax);
        state_.AiHistogram.Reset(kVolumeMin, kVolumeMax);
        kalman_.Reset(static_cast<double>(params.StartVolume));
        ApplyVolume(static_cast<std::int32_t>(params.StartVolume));
        thread_.SetBlockPeriod(kBlockPeriodMs);
        thread_.SetReady(true);
        if (params.KeepLevelled) {
            run_.Levelled = {input.SampleRate, input.Channels,
                             std::vector<std::int16_t>(input.Samples.size())};
        }
    }

    LevellingRun Run() {
        const std::int64_t frames = input_.Frames();
        const std::int64_t blockFrames =
            static_cast<std::int64_t>(input_.SampleRate) * kBlockPeriodMs / 1000;
        for (std::int64_t first = 0, block = 0; first < frames; first += blockFrames, ++block) {
            const auto count = static_cast<std::int32_t>(std::min(blockFrames, frames - first));
            const std::int64_t startMs = block * kBlockPeriodMs;
            SplitChannels(first, count);
            Play(first, count, blockFrames, startMs);
            nowMs_ = startMs + kBlockPeriodMs;
            TraceRow row = Deliver(count);
            row.TimeMs = startMs;
            if (nowMs_ % kDeviceWatchMs == 0) {
                WatchDevice();
            }
            row.Volume = device_.Get();
            run_.Trace.push_back(row);
        }
        return std::move(run_);
    }

private:
    void SplitChannels(std::int64_t first, std::int32_t count) {
        const auto n = static_cast<std::size_t>(count);
        const auto channels = static_cast<std::size_t>(input_.Channels);
        left_.resize(n);
        right_.resize(n);
        const std::int16_t* samples =
            input_.Samples.data() + static_cast<std::size_t>(first) * channels;
        for (std::size_t i = 0; i < n; ++i) {
            left_[i] = samples[i * channels];
            right_[i] = samples[i * channels + channels - 1]; // mono feeds both
        }
        raw_[0] = left_.data();
        raw_[1] = right_.data();
    }

    // The block is played: the volume thread's cycles run every 25 ms, and
    // each slice sounds at the volume in effect after its cycle.
    void Play(std::int64_t first, std::int32_t count, std::int64_t blockFrames,
              std::int64_t startMs) {
        for (std::int32_t cycle = 0; cycle < kCyclesPerBlock; ++cycle) {
            const std::int64_t from = blockFrames * cycle / kCyclesPerBlock;
            if (from >= count) {
                break;
            }
            const std::int64_t to =
                std::min<std::int64_t>(blockFrames * (cycle + 1) / kCyclesPerBlock, count);
            nowMs_ = startMs + cycle * VolumeGlideThread::DefaultIntervalMs;
            thread_.RunCycle();
            if (params_.KeepLevelled) {
                WriteLevelled(first + from, static_cast<std::int32_t>(from),
                              static_cast<std::int32_t>(to - from));
            }
        }
    }

    void WriteLevelled(std::int64_t outFrame, std::int32_t offset, std::int32_t count) {
        const std::int32_t* slice[2] = {raw_[0] + offset, raw_[1] + offset};
        ScaleByMasterVolume(count, slice, device_.Get(), slice_);
        const auto channels = static_cast<std::size_t>(input_.Channels);
        std::int16_t* out =
            run_.Levelled.Samples.data() + static_cast<std::size_t>(outFrame) * channels;
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            out[i * channels] = static_cast<std::int16_t>(slice_.Left[i]);
            if (channels == 2) {
                out[i * channels + 1] = static_cast<std::int16_t>(slice_.Right[i]);
            }
        }
    }

    // The block arrives as loopback capture delivers it: before the master
    // volume, so it is scaled by the volume now, then analysed and decided on;
    // quiet is judged on the block as delivered.
    TraceRow Deliver(std::int32_t count) {
        ScaleByMasterVolume(count, raw_, device_.Get(), scaled_);
        analyzer_.AnalyzeSpectrum(count, scaled_.Pair);
        DecisionInput in = params_.Settings;
        in.Count = count;
        in.Channels = scaled_.Pair;
        in.Delivered = {.Channels = raw_, .AfterVolume = false};
        in.BandLevel = &analyzer_.BandLevel;
        in.CurrentVolume = currentVolume_;
        in.VolumeMin = kVolumeMin;
        in.VolumeMax = kVolumeMax;
        in.BlockPeriodMs = kBlockPeriodMs;
        const VolumeDecision decision = DecideVolume(in, state_, thread_, kalman_);
        if (decision.ForcedVolume) {
            ApplyVolume(*decision.ForcedVolume);
        }
        return {.ExcessDb = decision.ExcessDb,
                .Proposal = decision.Proposal,
                .Target = decision.PushedTarget,
                .Forced = decision.ForcedVolume.has_value()};
    }

    // The once-a-second watch adopts the device's volume as the base of the
    // next proposals (the thread's writes do not change it).
    void WatchDevice() {
        const auto volume = static_cast<std::int32_t>(device_.Get());
        if (volume != currentVolume_) {
            ApplyVolume(volume);
        }
    }

    void ApplyVolume(std::int32_t volume) {
        currentVolume_ = ClampApplyVolume(volume, kVolumeMin, kVolumeMax);
        device_.Set(static_cast<std::uint32_t>(currentVolume_));
    }

    const Pcm16Audio& input_;
    const LevellingParams& params_;
    std::int64_t nowMs_ = 0;
    MainThreadCalls calls_;
    SimulatedMasterVolume device_;
    VolumeGlideThread thread_;
    BandAnalyzer analyzer_;
    DecisionState state_;
    KalmanFilter kalman_;
    std::int32_t currentVolume_ = 0;
    std::vector<std::int32_t> left_;
    std::vector<std::int32_t> right_;
    const std::int32_t* raw_[2] = {nullptr, nullptr};
    ScaledBlock scaled_;
    ScaledBlock slice_;
    LevellingRun run_;
};

} // namespace

LevellingRun RunLevelling(const Pcm16Audio& input, const LevellingParams& params) {
    return Simulation(input, params).Run();
}

} // namespace levora
