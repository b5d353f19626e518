#pragma once

#include "core/analysis/BandLevels.h"
#include "core/audio/StereoSampleBlock.h"
#include "core/volume/KalmanFilter.h"
#include "core/volume/LearningHistogram.h"
#include "core/volume/VolumeGlideThread.h"

#include <array>
#include <cstdint>
#include <optional>

namespace levora {

// Breaker lamp colours (0x00BBGGRR).
inline constexpr std::uint32_t BreakerFiredColor = 217;
inline constexpr std::uint32_t BreakerIdleColor = 0x300000;

// The block as the capture device delivered it. The quiet measure judges the
// played content, not the sound as Levora turned it down: talk after a loud
// passage would otherwise count as silence and never be raised again.
struct DeliveredBlock {
    ChannelPair Channels = nullptr;
    // A stereo mixer hears the sound after the master volume; loopback hears
    // the content before it.
    bool AfterVolume = false;
};

// The settings one decision applies: the current setting's target, speeds and
// switches, and the program-wide corrections.
struct DecisionSettings {
    std::int32_t TargetDb = -32;
    std::array<std::int32_t, 20> Loudness{};
    bool ForceVolCtrl = true;
    std::int32_t ForceVolCtrlDiff = 35;
    bool IsVolumeAreaCorrection = true;
    std::int32_t VolumeAreaCorrection = 25;
    std::int32_t SilentAvgVolTime = 2;
    bool AiOn = false;
    std::int32_t UpSpeedValue = 320;
    std::int32_t DownSpeedValue = 40;
    bool VolumeControlOn = true;
};

// What one decision reads: the block, its band levels, the volume as the
// program knows it and the settings that apply.
struct DecisionInput {
    std::int32_t Count = 0;
    // The block as it is played (loopback blocks scaled by the master volume).
    ChannelPair Channels = nullptr;
    DeliveredBlock Delivered;
    const BandLevelTable* BandLevel = nullptr;
    std::int32_t CurrentVolume = 0;
    DecisionSettings Settings;
    std::int32_t VolumeMin = 0;
    std::int32_t VolumeMax = 65535;
    std::int32_t BlockPeriodMs = 125;
};

// Kept between blocks.
struct DecisionState {
    std::int32_t PreviousVolume = 0;
    std::int32_t SilentBlocks = 0;
    LearningHistogram AiHistogram;
};

// What the caller must do after a decision.
struct VolumeDecision {
    // New colour of the breaker lamp, if it changes; repaint it at once.
    std::optional<std::uint32_t> BreakerColor;
    // Forced correction: ApplyVolume with this value now.
    std::optional<std::int32_t> ForcedVolume;

    // What the decision worked out, for traces; empty where it stopped early
    // (silence, VOL-CTRL off, thread not ready).
    // dB by which the loudest weighted band exceeds the target.
    std::optional<std::int32_t> ExcessDb;
    // The volume handed to the filter (or forced): the proposal after quiet
    // damping, area correction and, with AI on, the balance search.
    std::optional<std::int32_t> Proposal;
    // The target pushed to the volume thread (not for forced blocks).
    std::optional<std::int32_t> PushedTarget;
};

// Once per block on the main thread: turns the block's loudness into a target
// for the volume thread (or a forced correction), learning the balance point
// when AI is on, smoothed by the Kalman filter.
VolumeDecision DecideVolume(const DecisionInput& in, DecisionState& state,
                            VolumeGlideThread& thread, KalmanFilter& VolumeKalman);

// A quiet block's part of the decision: counts it and, after a second of them,
// holds the volume, and after the silent time (seconds, 0 or less: never) clears
// the learning. True when the decision stops there.
bool CountQuietBlock(DecisionState& state, std::int32_t silentAvgVolTime,
                     std::int32_t blockPeriodMs, VolumeGlideThread& thread);

// True when further quiet blocks would change nothing but the count: the volume
// is held and the learning cleared (or clearing is off).
bool SilenceHasSettled(const DecisionState& state, std::int32_t silentAvgVolTime,
                       std::int32_t blockPeriodMs);

// Percentage of left-channel samples whose content is quieter than 64 in
// magnitude. A sample heard at `heardAtVolume` of `volumeMax` is quiet when
// |s| × volumeMax < 64 × heardAtVolume; at volume 0 every sample is quiet.
// Content heard before the volume passes heardAtVolume = volumeMax.
std::int32_t QuietPercent(std::int32_t count, ChannelPair channels, std::int32_t heardAtVolume,
                          std::int32_t volumeMax);

} // namespace levora
