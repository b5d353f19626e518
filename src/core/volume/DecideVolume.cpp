#include "core/volume/DecideVolume.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace levora {

namespace {

constexpr std::int32_t QuietSampleLimit = 64;
constexpr std::int32_t QuietBlockPercent = 96;
constexpr std::int32_t ExcessStart = -255;
constexpr std::int32_t AreaDivisor = 20;
constexpr std::int32_t DecayFromDb = 9;
constexpr std::int32_t ClearFromDb = 33;

// The filter's estimate may overshoot; keep the conversion defined.
std::int32_t TruncToInt32(double x) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(x)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(x, low, high));
}

struct Excess {
    std::int32_t G = ExcessStart; // dB the loudest weighted band lies above the target
    std::int32_t Sum = 0;         // Σ of the louder channel's level, negative dB
};

// The weights and the target have no bound of their own (the target steps by
// one per click, the file may hold anything): the excess is summed in 64 bits
// and kept within 32, far beyond any level that changes the outcome.
Excess ExcessOverTarget(const DecisionInput& in) {
    const BandLevelTable& band = *in.BandLevel;
    const std::int64_t T = in.Settings.TargetDb;
    std::int64_t g = ExcessStart;
    Excess e;
    for (std::size_t i = 0; i < 20; ++i) {
        const std::int32_t L = band[0][i];
        const std::int32_t R = band[1][i];
        const std::int64_t W = in.Settings.Loudness[i];
        g = std::max({g, -(L + W + T), -(R + W + T)});
        e.Sum -= std::min(L, R);
    }
    e.G = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        g, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return e;
}

std::int32_t Proposal(std::int32_t g, const DecisionInput& in) {
    if (g == 0) {
        return in.CurrentVolume;
    }
    const double x = std::pow(10.0, g / -20.0) * in.CurrentVolume;
    if (x > in.VolumeMax) {
        return in.VolumeMax;
    }
    return static_cast<std::int32_t>(x);
}

} // namespace

std::int32_t QuietPercent(std::int32_t count, ChannelPair channels, std::int32_t heardAtVolume,
                          std::int32_t volumeMax) {
    if (count < 1) {
        return 0;
    }
    if (heardAtVolume <= 0) {
        return 100;
    }
    const std::int32_t* left = channels[0];
    const std::int64_t limit = std::int64_t{QuietSampleLimit} * heardAtVolume;
    std::int64_t quiet = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        quiet += std::abs(std::int64_t{left[i]}) * volumeMax < limit ? 1 : 0;
    }
    return static_cast<std::int32_t>(quiet * 100 / count);
}

bool CountQuietBlock(DecisionState& state, std::int32_t silentAvgVolTime,
                     std::int32_t blockPeriodMs, VolumeGlideThread& thread) {
    // Silence: hold the volume after a second, forget the learning after the
    // set silent time. From the pause on the counter advances by two per block.
    ++state.SilentBlocks;
    if (silentAvgVolTime > 0 && silentAvgVolTime * 1000 / blockPeriodMs < state.SilentBlocks) {
        state.AiHistogram.Clear();
        return true;
    }
    if (1000 / blockPeriodMs < state.SilentBlocks) {
        ++state.SilentBlocks;
        thread.SetActive(false);
        return true;
    }
    return false;
}

bool SilenceHasSettled(const DecisionState& state, std::int32_t silentAvgVolTime,
                       std::int32_t blockPeriodMs) {
    if (blockPeriodMs <= 0) {
        return false;
    }
    // Cleared already; or, with clearing off, held already.
    if (silentAvgVolTime > 0) {
        return silentAvgVolTime * 1000 / blockPeriodMs < state.SilentBlocks;
    }
    return 1000 / blockPeriodMs + 1 < state.SilentBlocks;
}

VolumeDecision DecideVolume(const DecisionInput& in, DecisionState& state,
                            VolumeGlideThread& thread, KalmanFilter& VolumeKalman) {
    VolumeDecision result;
    state.PreviousVolume = in.CurrentVolume;
    if (in.Count < 1 || in.Channels == nullptr || in.Delivered.Channels == nullptr ||
        in.BandLevel == nullptr || in.BlockPeriodMs <= 0) {
        return result;
    }
    const std::int32_t heardAtVolume = in.Delivered.AfterVolume ? in.CurrentVolume : in.VolumeMax;
    const std::int32_t quietPercent =
        QuietPercent(in.Count, in.Delivered.Channels, heardAtVolume, in.VolumeMax);

    if (!thread.IsReady()) {
        return result;
    }
    thread.SetDownParam(65 - in.Settings.DownSpeedValue);
    thread.SetUpParam(513 - in.Settings.UpSpeedValue);

    if (quietPercent < QuietBlockPercent) {
        state.SilentBlocks = 0;
    } else if (CountQuietBlock(state, in.Settings.SilentAvgVolTime, in.BlockPeriodMs, thread)) {
        return result;
    }

    if (!in.Settings.VolumeControlOn) {
        thread.SetActive(false);
        return result;
    }
    thread.SetActive(true);

    const Excess excess = ExcessOverTarget(in);
    const std::int32_t g = excess.G;
    result.ExcessDb = g;
    std::int32_t v = Proposal(g, in);
    bool forced = false;
    if (g > 0) {
        forced = in.Settings.ForceVolCtrl && g > in.Settings.ForceVolCtrlDiff;
        result.BreakerColor = forced ? BreakerFiredColor : BreakerIdleColor;
    } else if (g < 0) {
        result.BreakerColor = BreakerIdleColor;
    }

    // A mostly quiet block gets only part of an increase.
    const std::int32_t previous = state.PreviousVolume;
    if (v > previous) {
        v = std::min(v, in.VolumeMax);
        v = static_cast<std::int32_t>(previous + (100 - quietPercent) *
                                                     static_cast<std::int64_t>(v - previous) / 100);
    }

    // A broad, dense sound is raised less than a single loud band.
    if (g < 0 && in.Settings.IsVolumeAreaCorrection) {
        const std::int32_t avg = excess.Sum / AreaDivisor;
        const std::int64_t areaFloor =
            std::int64_t{in.Settings.TargetDb} - in.Settings.VolumeAreaCorrection;
        if (avg > areaFloor) {
            const auto e = static_cast<double>(areaFloor - avg);
            v = static_cast<std::int32_t>(std::pow(10.0, e / 20.0) * v);
        }
    }

    if (forced) {
        result.ForcedVolume = v;
        result.Proposal = v;
        VolumeKalman.Update(v);
        return result;
    }

    if (in.Settings.AiOn) {
        LearningHistogram& histogram = state.AiHistogram;
        if (histogram.IsEmpty() || histogram.VolumeMin() != in.VolumeMin ||
            histogram.VolumeMax() != in.VolumeMax) {
            histogram.Reset(in.VolumeMin, in.VolumeMax);
        }
        if (g >= ClearFromDb) {
            histogram.Clear();
        } else if (g >= DecayFromDb) {
            histogram.Decay(g);
        }
        histogram.Count(v);
        v = histogram.BalancePoint();
    }

    // The thread gets the estimate as it stood before this block.
    result.PushedTarget = TruncToInt32(VolumeKalman.Estimate());
    result.Proposal = v;
    thread.PushTarget(*result.PushedTarget);
    VolumeKalman.Update(v);
    return result;
}

} // namespace levora
