#pragma once

#include "core/analysis/AnalysisWindow.h"
#include "core/analysis/BandAnalyzer.h"
#include "core/audio/StereoSampleBlock.h"
#include "core/common/Tick.h"
#include "core/volume/DecideVolume.h"
#include "core/volume/KalmanFilter.h"
#include "core/volume/MasterVolume.h"
#include "core/volume/VolumeGlideThread.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace levora {

// How the volume thread's cycles run: on a thread of their own every 25 ms, or one
// at a time when the driver calls RunGlideCycle on its own (simulated) clock.
enum class GlideCycles { OwnThread, Driven };

// A block as the capture device delivered it.
struct CapturedBlock {
    std::int32_t Count = 0;
    ChannelPair Channels = nullptr;
    // Loopback capture hears the mix before the master volume, a stereo mixer after it.
    bool Loopback = false;
    // Block periods that passed before this block while capture rested (nothing
    // played): they count as the silent blocks they stand for.
    std::int32_t RestedBlocks = 0;
};

// The settings that apply to one block.
struct LevellingSettings {
    DecisionSettings Decision;
    std::int32_t FftWindowType = kDefaultWindowType;
    // A program the user leaves alone plays: the volume stays where it is, as
    // with volume control off, whatever the setting says.
    bool Held = false;
};

// What one block leaves for the window to show.
struct LevelledBlock {
    // The block as it is played: loopback blocks scaled by the master volume.
    // Valid until the next block.
    ChannelPair Played = nullptr;
    // The program's volume when the block came: the scale of the wave view and the
    // point of the volume history.
    std::int32_t VolumeBefore = 0;
    // False while the session is not ready (start-up, a capture restart): nothing
    // was measured or decided, and the fields below say nothing.
    bool Levelled = false;
    // The block had frames, so the band levels are this block's.
    bool Analysed = false;
    const BandLevelTable* BandLevel = nullptr;
    // The level bar of each channel.
    std::array<std::int32_t, 2> Meter{};
    // The breaker colour and the forced volume (applied already), and what the
    // decision worked out.
    VolumeDecision Decision;
};

// The levelling loop, one per run: every captured block is analysed into band
// levels, the decision turns them into a target (or a forced correction), the
// Kalman filter smooths it and the volume thread glides the master volume there.
// It keeps the program's own idea of the volume and gives back, at the end, the
// volume and mute it found at the start. Main thread only, except that the volume
// thread reaches the master volume from its own thread.
class LevellingSession {
public:
    static constexpr std::int32_t kBlockPeriodMs = 125;

    // `volume` must outlive the session.
    LevellingSession(MasterVolume& volume, TickSource tick,
                     GlideCycles cycles = GlideCycles::OwnThread);
    ~LevellingSession();
    LevellingSession(const LevellingSession&) = delete;
    LevellingSession& operator=(const LevellingSession&) = delete;

    // Start-up: binds the master volume, keeps the mute and volume found there,
    // starts the filter and the learning afresh and applies the volume found.
    // Blocks are not levelled until Start.
    void Open();
    // Blocks are levelled from now on, and the volume thread glides.
    void Start();
    // A capture stop: blocks are no longer levelled, the learning is emptied.
    void Stop();
    // A capture start: binds the master volume anew (the default device may have
    // changed), takes the mute found now as the one to give back, and sizes the
    // learning afresh.
    void Rebind();
    // The capture runs again: blocks are levelled again.
    void Resume();
    // The end: the volume thread is stopped first, then the volume and mute found
    // at start are given back, so they are the last writes of the run.
    void Close();

    LevelledBlock Deliver(const CapturedBlock& block, const LevellingSettings& settings);

    // Sets the volume, kept inside the range and never at its lowest value (that
    // reads as off); returns the volume applied.
    std::int32_t ApplyVolume(std::int32_t volume);
    // The device watch: a volume that someone else (or the volume thread) set
    // becomes the program's own. True when it differed.
    bool AdoptDeviceVolume();
    // Mutes or unmutes the device unless it is so already.
    void ApplyMute(bool muted);
    // The learning starts again from nothing (another setting, AI switched).
    void ForgetLearning();
    // The volume thread runs and its cycles keep coming.
    bool IsResponsive();
    // Silent blocks would now change nothing but the silence count (volume held,
    // learning cleared), so capture may rest while nothing plays.
    bool MayRest() const;
    // One cycle of the volume thread, for a driver with GlideCycles::Driven.
    void RunGlideCycle();

    std::int32_t CurrentVolume() const { return currentVolume_; }
    std::int32_t VolumeMax() const { return volume_.VolumeMax(); }
    // 0 until Open.
    std::int32_t BlockPeriodMs() const { return blockPeriodMs_; }
    const LearningHistogram& AiHistogram() const { return decision_.AiHistogram; }
    // Null before Open and after Close.
    const VolumeGlideThread* GlideThread() const { return thread_.get(); }
    VolumeGlideThread* GlideThread() { return thread_.get(); }

private:
    bool IsReady() const { return thread_ != nullptr && thread_->IsReady(); }
    void GiveBackStartValues();

    MasterVolume& volume_;
    const TickSource tick_;
    const GlideCycles cycles_;
    std::unique_ptr<VolumeGlideThread> thread_;
    BandAnalyzer analyzer_;
    DecisionState decision_; // PreviousVolume, SilentBlocks, AiHistogram
    KalmanFilter kalman_;
    ScaledBlock loopbackCopy_;
    std::int32_t currentVolume_ = 0;
    std::int32_t blockPeriodMs_ = 0;
    // The silent time of the last levelled block.
    std::int32_t silentAvgVolTime_ = 0;
    std::uint32_t startVolume_ = 0;
    std::vector<std::uint32_t> startChannelVolumes_; // the device's own values; empty if unread
    std::uint32_t startMute_ = 0;
    // The start values are only given back when they were really read: a server
    // that was missing at start-up must not be muted or blasted at exit.
    bool startVolumeKnown_ = false;
    bool startMuteKnown_ = false;
};

} // namespace levora
