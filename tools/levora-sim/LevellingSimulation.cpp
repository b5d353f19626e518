/*
 * Replays PCM audio through the real LevellingSession against an in-memory playback device, with a
 * clock that moves only when the simulation sets nowMs_. Run walks the input block by block. For
 * each block it splits the channels, runs the block's volume-thread cycles while writing the
 * levelled output if it is kept, then delivers the block to the session at the block's end time,
 * adopts the device volume on whole seconds and records a trace row. device_, volume_ and session_
 * are declared in that order because each is built from the one before.
 */
#include "LevellingSimulation.h"

#include "core/audio/StereoSampleBlock.h"
#include "core/volume/MasterVolume.h"
#include "core/volume/MemoryEndpointVolume.h"
#include "core/volume/VolumeGlideThread.h"

#include <algorithm>
#include <memory>

namespace levora {

namespace {

constexpr std::int32_t kBlockPeriodMs = LevellingSession::kBlockPeriodMs;
// The number of whole volume-thread cycles that fit in one block; both periods are in
// milliseconds.
constexpr std::int32_t kCyclesPerBlock = kBlockPeriodMs / VolumeGlideThread::DefaultIntervalMs;
constexpr std::int64_t kDeviceWatchMs = 1000;

// The window's part of the run on a simulated clock: the levelling as at start-up,
// the volume thread's cycles every 25 ms, each block as loopback capture delivers
// it, and the once-a-second device watch.
class Simulation {
public:
    Simulation(const Pcm16Audio& input, const LevellingParams& params)
        : input_(input), params_(params) {
        // The device level is a fraction of full scale, so StartVolume is divided by the volume's
        // maximum; a StartVolume equal to that maximum gives level 1.
        device_->level = static_cast<double>(params.StartVolume) / volume_.VolumeMax();
        session_.Open();
        session_.Start();
        // The levelled copy starts as silence of the input's size and format, and WriteLevelled
        // fills it slice by slice.
        if (params.KeepLevelled) {
            run_.Levelled = {input.SampleRate, input.Channels,
                             std::vector<std::int16_t>(input.Samples.size())};
        }
    }

    LevellingRun Run() {
        const std::int64_t frames = input_.Frames();
        // Frames per block, and the last block may be shorter. A rate below the block rate gives 0
        // frames per block, and the loop needs at least one frame to move on; hence the
        // precondition of 8 Hz or more.
        const std::int64_t blockFrames =
            static_cast<std::int64_t>(input_.SampleRate) * kBlockPeriodMs / 1000;
        for (std::int64_t first = 0, block = 0; first < frames; first += blockFrames, ++block) {
            const auto count = static_cast<std::int32_t>(std::min(blockFrames, frames - first));
            const std::int64_t startMs = block * kBlockPeriodMs;
            SplitChannels(first, count);
            Play(first, count, blockFrames, startMs);
            // The block is delivered at its end time, after its cycles ran at their own earlier
            // times.
            nowMs_ = startMs + kBlockPeriodMs;
            TraceRow row = Deliver(count);
            row.TimeMs = startMs;
            // The device watch acts only for blocks whose end falls on a whole second.
            if (nowMs_ % kDeviceWatchMs == 0) {
                session_.AdoptDeviceVolume();
            }
            // The volume is read after the watch, so the row shows the level the block ends with.
            row.Volume = DeviceVolume();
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
            // For stereo, index channels - 1 picks the second sample of the frame; for mono it is
            // the same sample as the left.
            right_[i] = samples[i * channels + channels - 1]; // mono feeds both
        }
        // resize may move the buffers, so the channel pointers are refreshed for every block.
        raw_[0] = left_.data();
        raw_[1] = right_.data();
    }

    // The block is played: the volume thread's cycles run every 25 ms, and
    // each slice sounds at the volume in effect after its cycle.
    void Play(std::int64_t first, std::int32_t count, std::int64_t blockFrames,
              std::int64_t startMs) {
        for (std::int32_t cycle = 0; cycle < kCyclesPerBlock; ++cycle) {
            // Cycle k covers the frames from blockFrames*k/kCyclesPerBlock up to the next
            // boundary; integer division makes the slices tile the block with no gap. In a short
            // last block, cycles that start past count are skipped and the last slice is cut at
            // count.
            const std::int64_t from = blockFrames * cycle / kCyclesPerBlock;
            if (from >= count) {
                break;
            }
            const std::int64_t to =
                std::min<std::int64_t>(blockFrames * (cycle + 1) / kCyclesPerBlock, count);
            // Each cycle runs at its own start time within the block.
            nowMs_ = startMs + cycle * VolumeGlideThread::DefaultIntervalMs;
            session_.RunGlideCycle();
            if (params_.KeepLevelled) {
                WriteLevelled(first + from, static_cast<std::int32_t>(from),
                              static_cast<std::int32_t>(to - from));
            }
        }
    }

    void WriteLevelled(std::int64_t outFrame, std::int32_t offset, std::int32_t count) {
        const std::int32_t* slice[2] = {raw_[0] + offset, raw_[1] + offset};
        // The slice is scaled by the device volume that the cycle just run left in effect.
        ScaleByMasterVolume(count, slice, DeviceVolume(), slice_);
        const auto channels = static_cast<std::size_t>(input_.Channels);
        std::int16_t* out =
            run_.Levelled.Samples.data() + static_cast<std::size_t>(outFrame) * channels;
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            out[i * channels] = static_cast<std::int16_t>(slice_.Left[i]);
            // For mono, only the first channel is written.
            if (channels == 2) {
                out[i * channels + 1] = static_cast<std::int16_t>(slice_.Right[i]);
            }
        }
    }

    TraceRow Deliver(std::int32_t count) {
        const LevelledBlock levelled = session_.Deliver(
            {.Count = count, .Channels = raw_, .Loopback = true}, params_.Settings);
        const VolumeDecision& decision = levelled.Decision;
        return {.ExcessDb = decision.ExcessDb,
                .Proposal = decision.Proposal,
                .Target = decision.PushedTarget,
                .Forced = decision.ForcedVolume.has_value()};
    }

    std::uint32_t DeviceVolume() {
        std::uint32_t volume = 0;
        volume_.GetVolume(volume);
        return volume;
    }

    const Pcm16Audio& input_;
    const LevellingParams& params_;
    std::int64_t nowMs_ = 0;
    std::shared_ptr<MemoryPlaybackDevice> device_ = std::make_shared<MemoryPlaybackDevice>();
    MasterVolume volume_{MemoryEndpointVolumeFactory(
        std::make_shared<std::shared_ptr<MemoryPlaybackDevice>>(device_))};
    // The session's clock reads nowMs_, so time moves only when Run and Play set it. Glide cycles
    // happen only through Play's RunGlideCycle calls.
    LevellingSession session_{volume_, [this] { return static_cast<Tick>(nowMs_); },
                              GlideCycles::Driven};
    std::vector<std::int32_t> left_;
    std::vector<std::int32_t> right_;
    const std::int32_t* raw_[2] = {nullptr, nullptr};
    ScaledBlock slice_;
    LevellingRun run_;
};

} // namespace

LevellingRun RunLevelling(const Pcm16Audio& input, const LevellingParams& params) {
    // A fresh Simulation is built for each call, so runs share no state.
    return Simulation(input, params).Run();
}

} // namespace levora
