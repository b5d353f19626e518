// The per-block pipeline: every captured block passes through ProcessBlock.
#include "main/MainFrm.h"

#include "audio/nsAudioDevice.h"
#include "settings/LevoraDef.h"
#include "volume/DecisionSettings.h"
#include "volume/MasterVolume.h"
#include "volume/TVolumeCtrlThread.h"

#include <QCoreApplication>

namespace levora {

void TMainForm::ProcessBlock(nsAudioDevice* sender, int32_t count, ChannelPair channels) {
    if (Closed) {
        return; // a device's last block after the window closed
    }
    const BusyScope busy(*this);
    const bool loopback = sender->IsLoopback() != 0;
    const DeliveredBlock delivered{.Channels = channels, .AfterVolume = !loopback};
    // Loopback capture hears the mix before the master volume; bring it to
    // the level that is actually played.
    if (loopback) {
        uint32_t volume = 0;
        GetMasterVolume(volume);
        ScaleByMasterVolume(count, channels, volume, LoopbackCopy);
        channels = LoopbackCopy.Pair;
    }
    // Pending events (the volume thread's calls among them) run even when a
    // step throws.
    struct ProcessEventsAtEnd {
        ~ProcessEventsAtEnd() { QCoreApplication::processEvents(); }
    } processEventsAtEnd;
    DrawWave(count, channels);
    UpdateVolumeGraph();
    AnalyzeSpectrum(count, channels);
    DrawLevelMeter();
    DecideVolume(count, channels, delivered);
}

void TMainForm::DrawWave(int32_t, ChannelPair) {
    if (!VolumeThread->IsReady() || !DisplayActive || InTray) {
        return;
    }
}

void TMainForm::UpdateVolumeGraph() {
    if (!VolumeThread->IsReady() || !DisplayActive || InTray) {
        return;
    }
    VolumeHistory_.Push(CurrentVolume_);
}

void TMainForm::AnalyzeSpectrum(int32_t count, ChannelPair channels) {
    if (!VolumeThread->IsReady()) {
        return;
    }
    // Linux reaches the volume through the endpoint path, so the block is
    // analysed as captured.
    Analyzer.AnalyzeSpectrum(count, channels);
}

void TMainForm::DrawLevelMeter() {
    if (!VolumeThread->IsReady()) {
        return;
    }
    LevelMeter = {MeterLevel(Analyzer.BandLevel, 0), MeterLevel(Analyzer.BandLevel, 1)};
}

void TMainForm::DecideVolume(int32_t count, ChannelPair channels, const DeliveredBlock& delivered) {
    if (!VolumeThread->IsReady()) {
        return;
    }
    const SettingSlot& slot = GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)];
    DecisionInput in{.Count = count,
                     .Channels = channels,
                     .Delivered = delivered,
                     .BandLevel = &Analyzer.BandLevel,
                     .CurrentVolume = CurrentVolume_,
                     .TargetDb = TargetDb,
                     .AiOn = slot.AiOn,
                     .UpSpeedValue = UpSpeedValue,
                     .DownSpeedValue = DownSpeedValue,
                     .VolumeControlOn = VolumeControlTag != 0,
                     .VolumeMin = VolumeMin,
                     .VolumeMax = VolumeMax,
                     .BlockPeriodMs = BlockPeriodMs};
    TakeCorrectionSettings(GlobalSettings, in);
    const VolumeDecision decision = levora::DecideVolume(in, Decision, *VolumeThread, VolumeKalman);
    if (decision.BreakerColor) {
        SetBreakerColor(*decision.BreakerColor);
    }
    if (decision.ForcedVolume) {
        ApplyVolume(*decision.ForcedVolume);
    }
}

} // namespace levora
