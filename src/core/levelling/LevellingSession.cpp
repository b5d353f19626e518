/*
 * Runs one levelling session. Open builds the glide thread and records the device's starting
 * volume, channel volumes and mute. Start, Stop, Resume and Rebind switch the thread's ready flag
 * and reset the learning. Close stops the thread and then restores the recorded values. Deliver
 * brings each block to its played level, analyses it into band levels and hands it to
 * DecideVolume. currentVolume_ is the session's own volume, and only ApplyVolume changes it.
 */
#include "core/levelling/LevellingSession.h"

#include "core/analysis/BandLevels.h"
#include "core/volume/VolumeBar.h"

#include <utility>

namespace levora {

LevellingSession::LevellingSession(MasterVolume& volume, TickSource tick, GlideCycles cycles)
    : volume_(volume), tick_(std::move(tick)), cycles_(cycles) {}

LevellingSession::~LevellingSession() = default;

void LevellingSession::Open() {
    // Start, Stop, Rebind, Resume and RunGlideCycle use thread_ without a null check, so Open must
    // come before them and they must not follow Close.
    thread_ = std::make_unique<VolumeGlideThread>(volume_.GlideAccess(), tick_);
    volume_.Bind();
    thread_->SetVolumeRange(volume_.VolumeMin(), volume_.VolumeMax());
    startMuteKnown_ = volume_.GetMute(startMute_);
    decision_.AiHistogram.Reset(volume_.VolumeMin(), volume_.VolumeMax());
    decision_.SilentBlocks = 0;
    blockPeriodMs_ = kBlockPeriodMs;
    startVolumeKnown_ = volume_.GetVolume(startVolume_);
    if (!volume_.GetChannelVolumes(startChannelVolumes_)) {
        startChannelVolumes_.clear();
    }
    kalman_.Reset(static_cast<double>(startVolume_));
    // The volume is read a second time and passed through ApplyVolume, so currentVolume_ and the
    // device agree on a clamped value from the start.
    std::uint32_t volume = 0;
    volume_.GetVolume(volume);
    ApplyVolume(static_cast<std::int32_t>(volume));
}

void LevellingSession::Start() {
    thread_->SetBlockPeriod(blockPeriodMs_);
    thread_->SetReady(true);
    // With GlideCycles::Driven no thread is started, and each cycle runs only when the driver
    // calls RunGlideCycle.
    if (cycles_ == GlideCycles::OwnThread) {
        thread_->Start();
    }
}

void LevellingSession::Stop() {
    thread_->SetReady(false);
    decision_.AiHistogram.Empty();
}

void LevellingSession::Rebind() {
    volume_.Bind();
    thread_->SetVolumeRange(volume_.VolumeMin(), volume_.VolumeMax());
    std::uint32_t mute = 0;
    // Only a mute that could be read replaces the one to give back; the start volume stays the one
    // read in Open.
    if (volume_.GetMute(mute)) {
        startMute_ = mute;
        startMuteKnown_ = true;
    }
    decision_.AiHistogram.Reset(volume_.VolumeMin(), volume_.VolumeMax());
}

void LevellingSession::Resume() {
    thread_->SetReady(true);
}

void LevellingSession::Close() {
    if (thread_ == nullptr) {
        return;
    }
    // Inactive and ended, the thread writes nothing more: a cycle under way would
    // otherwise overwrite the volume given back below.
    thread_->SetReady(false);
    thread_->SetActive(false);
    thread_->Terminate();
    thread_->WaitFor();
    thread_.reset();
    GiveBackStartValues();
}

void LevellingSession::GiveBackStartValues() {
    // The device's own values where it has them: the units may round them by a step.
    if (startChannelVolumes_.empty() || !volume_.SetChannelVolumes(startChannelVolumes_)) {
        // The single master volume is the fallback when no channel values were read or writing
        // them failed.
        if (startVolumeKnown_) {
            volume_.SetVolume(startVolume_);
        }
    }
    if (startMuteKnown_) {
        volume_.SetMute(startMute_);
    }
}

LevelledBlock LevellingSession::Deliver(const CapturedBlock& block,
                                        const LevellingSettings& settings) {
    LevelledBlock out;
    // Played points at the captured channels, or for loopback at loopbackCopy_, which the next
    // loopback block overwrites.
    out.Played = block.Channels;
    // Loopback capture hears the mix before the master volume; bring it to the
    // level that is actually played.
    if (block.Loopback) {
        std::uint32_t volume = 0;
        volume_.GetVolume(volume);
        ScaleByMasterVolume(block.Count, block.Channels, volume, loopbackCopy_);
        out.Played = loopbackCopy_.Pair;
    }
    // VolumeBefore is filled even while the session is not ready, so every block has a volume for
    // the wave view.
    out.VolumeBefore = currentVolume_;
    if (!IsReady()) {
        return out;
    }
    out.Levelled = true;
    // Linux reaches the volume through the endpoint path, so the block is analysed
    // as it is played.
    analyzer_.WindowType = settings.FftWindowType;
    out.Analysed = analyzer_.AnalyzeSpectrum(block.Count, out.Played);
    out.BandLevel = &analyzer_.BandLevel;
    out.Meter = {MeterLevel(analyzer_.BandLevel, 0), MeterLevel(analyzer_.BandLevel, 1)};
    DecisionSettings decision = settings.Decision;
    // Held switches volume control off for this block only; the caller's settings are copied, not
    // changed.
    decision.VolumeControlOn = decision.VolumeControlOn && !settings.Held;
    const DecisionInput in{
        .Count = block.Count,
        .Channels = out.Played,
        .Delivered = {.Channels = block.Channels, .AfterVolume = !block.Loopback},
        .BandLevel = &analyzer_.BandLevel,
        .CurrentVolume = currentVolume_,
        .Settings = decision,
        .VolumeMin = volume_.VolumeMin(),
        .VolumeMax = volume_.VolumeMax(),
        .BlockPeriodMs = blockPeriodMs_};
    // DecideVolume gets the decision state, the glide thread and the filter by reference; a forced
    // volume is set here at once through ApplyVolume.
    out.Decision = DecideVolume(in, decision_, *thread_, kalman_);
    if (out.Decision.ForcedVolume) {
        ApplyVolume(*out.Decision.ForcedVolume);
    }
    return out;
}

std::int32_t LevellingSession::ApplyVolume(std::int32_t volume) {
    currentVolume_ = ClampApplyVolume(volume, volume_.VolumeMin(), volume_.VolumeMax());
    volume_.SetVolume(static_cast<std::uint32_t>(currentVolume_));
    return currentVolume_;
}

bool LevellingSession::AdoptDeviceVolume() {
    std::uint32_t volume = 0;
    volume_.GetVolume(volume);
    // Example: with currentVolume_ 40 and the device at 55, 55 goes through ApplyVolume and true
    // is returned; with the device at 40 nothing is written.
    if (static_cast<std::int32_t>(volume) == currentVolume_) {
        return false;
    }
    ApplyVolume(static_cast<std::int32_t>(volume));
    return true;
}

void LevellingSession::ApplyMute(bool muted) {
    std::uint32_t current = 0;
    // Any nonzero mute value counts as muted, and the device is written only when its state
    // differs from the one asked for.
    volume_.GetMute(current);
    if (current != 0 && !muted) {
        volume_.SetMute(0);
    } else if (current == 0 && muted) {
        volume_.SetMute(1);
    }
}

void LevellingSession::ForgetLearning() {
    decision_.AiHistogram.Clear();
}

bool LevellingSession::IsResponsive() {
    return thread_ != nullptr && thread_->IsResponsive();
}

void LevellingSession::RunGlideCycle() {
    thread_->Step();
}

} // namespace levora
