// The per-block pipeline: every captured block passes through ProcessBlock.
#include "app/main/MainWindow.h"

#include "platform/audio/CaptureDevice.h"
#include "app/controls/BlendedPaintBox.h"
#include "app/graphs/GraphBackground.h"
#include "app/graphs/LevelMeterGraph.h"
#include "app/graphs/VolumeGraph.h"
#include "app/graphs/WaveGraph.h"
#include "core/settings/SettingsModel.h"
#include "core/volume/DecisionSettings.h"
#include "core/volume/MasterVolume.h"
#include "core/volume/VolumeGlideThread.h"

#include <QCoreApplication>

namespace levora {

void MainWindow::ProcessBlock(CaptureDevice* sender, int32_t count, ChannelPair channels) {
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
    // step throws. Inside other work that lets events through (showing a
    // setting, start-up, a restart) clicks wait for that work to finish.
    struct ProcessEventsAtEnd {
        bool Nested;
        ~ProcessEventsAtEnd() {
            QCoreApplication::processEvents(Nested ? QEventLoop::ExcludeUserInputEvents
                                                   : QEventLoop::AllEvents);
        }
    } processEventsAtEnd{Busy > 1};
    DrawWave(count, channels);
    UpdateVolumeGraph();
    AnalyzeSpectrum(count, channels);
    DrawLevelMeter();
    DecideVolume(count, channels, delivered);
}

void MainWindow::DrawWave(int32_t count, ChannelPair channels) {
    if (!VolumeThread->IsReady() || !DisplayActive || InTray) {
        return;
    }
    levora::DrawWave(WaveBitmap, {.Count = count,
                                  .Channels = channels,
                                  .WaveViewType = GlobalSettings.WaveViewType,
                                  .CurrentVolume = CurrentVolume_,
                                  .VolumeMax = VolumeMax});
    WavePaintBox->DrawBitmap(WaveBitmap);
}

void MainWindow::UpdateVolumeGraph() {
    if (!VolumeThread->IsReady() || !DisplayActive || InTray) {
        return;
    }
    VolumeHistory_.Push(CurrentVolume_);
    if (DrawVolumeGraph(VolumeBitmap, {.History = &VolumeHistory_,
                                       .VolumeMax = VolumeMax,
                                       .BlockPeriodMs = BlockPeriodMs,
                                       .Logarithmic = GlobalSettings.LogarithmicVolumeDisp})) {
        VolumePaintBox->DrawBitmap(VolumeBitmap);
    }
}

void MainWindow::AnalyzeSpectrum(int32_t count, ChannelPair channels) {
    if (!VolumeThread->IsReady()) {
        return;
    }
    if (DisplayActive) {
        PaintBackground(SpectrumBitmap, SpectrumBackground);
    }
    // Linux reaches the volume through the endpoint path, so the block is
    // analysed as captured.
    if (!Analyzer.AnalyzeSpectrum(count, channels) || !DisplayActive) {
        return;
    }
    // In the tray the bands keep their peaks where they were.
    if (!InTray) {
        DrawSpectrumBands(SpectrumBitmap,
                          {.BandLevel = &Analyzer.BandLevel, .TargetDb = TargetDb, .Loudness = &GlobalSettings.Loudness},
                          PeakHold);
    }
    SpectrumPaintBox->DrawBitmap(SpectrumBitmap);
}

void MainWindow::DrawLevelMeter() {
    if (!VolumeThread->IsReady()) {
        return;
    }
    PaintBackground(LRBitmap, LRBackground);
    LevelMeter = {MeterLevel(Analyzer.BandLevel, 0), MeterLevel(Analyzer.BandLevel, 1)};
    levora::DrawLevelMeter(LRBitmap, LevelMeter, TargetDb);
    if (DisplayActive) {
        LRPaintBox->DrawBitmap(LRBitmap);
    }
}

void MainWindow::DecideVolume(int32_t count, ChannelPair channels, const DeliveredBlock& delivered) {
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
