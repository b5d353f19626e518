// The per-block pipeline: every captured block passes through ProcessBlock, which
// hands it to the levelling and shows what came of it.
#include "app/main/MainWindow.h"

#include "app/controls/BlendedPaintBox.h"
#include "app/graphs/GraphBackground.h"
#include "app/graphs/LevelMeterGraph.h"
#include "app/graphs/VolumeGraph.h"
#include "app/graphs/WaveGraph.h"
#include "core/settings/SettingsModel.h"
#include "core/volume/DecisionSettings.h"
#include "platform/audio/CaptureDevice.h"

#include <QCoreApplication>

#include <algorithm>

namespace levora {

// Blocks arriving after FormClose set Closed are dropped. The BusyScope makes a close requested
// while this block is being handled wait until it is done.
void MainWindow::ProcessBlock(CaptureDevice* sender, int32_t count, ChannelPair channels) {
    if (Closed) {
        return; // a device's last block after the window closed
    }
    const BusyScope busy(*this);
    // Pending events run even when a step throws. Inside other work that lets
    // events through (showing a setting, start-up, a restart) clicks wait for that
    // work to finish.
    struct ProcessEventsAtEnd {
        // Set when another busy scope was already open (Busy above one counts this one too). Only
        // non-input events are then processed, so clicks wait for that outer work.
        bool Nested;
        // As a destructor it runs on every exit: the early return for an unlevelled block, a
        // normal return, and a throw.
        ~ProcessEventsAtEnd() {
            QCoreApplication::processEvents(Nested ? QEventLoop::ExcludeUserInputEvents
                                                   : QEventLoop::AllEvents);
        }
    } processEventsAtEnd{Busy > 1};
    // Taken once here and passed both to the levelling and to the volume graph, so both see the
    // same count.
    const int32_t rested = sender->TakeRestedBlocks();
    const LevelledBlock block = Levelling_.Deliver({.Count = count,
                                                    .Channels = channels,
                                                    .Loopback = sender->IsLoopback() != 0,
                                                    .RestedBlocks = rested},
                                                   CurrentLevellingSettings());
    if (!block.Levelled) {
        return;
    }
    DrawWave(count, block);
    UpdateVolumeGraph(block, rested);
    DrawSpectrum(block);
    DrawLevelMeter(block);
    ShowDecision(block);
}

LevellingSettings MainWindow::CurrentLevellingSettings() const {
    const SettingSlot& slot =
        GlobalSettings.Slots[static_cast<size_t>(GlobalSettings.CurrentSetting)];
    LevellingSettings settings{.Decision = {.TargetDb = TargetDb,
                                            .AiOn = slot.AiOn,
                                            .UpSpeedValue = UpSpeedValue,
                                            .DownSpeedValue = DownSpeedValue,
                                            .VolumeControlOn = VolumeControlTag != 0},
                               .FftWindowType = FftWindowType,
                               .Held = !HeldFor_.empty()};
    // Fills the correction part of the decision settings from GlobalSettings, on top of the
    // window's own values set above.
    TakeCorrectionSettings(GlobalSettings, settings.Decision);
    return settings;
}

void MainWindow::DrawWave(int32_t count, const LevelledBlock& block) {
    // Skipped before the compact layout is shown and while in the tray.
    if (!DisplayActive || InTray) {
        return;
    }
    levora::DrawWave(WaveBitmap, {.Count = count,
                                  .Channels = block.Played,
                                  .WaveViewType = GlobalSettings.WaveViewType,
                                  .CurrentVolume = block.VolumeBefore,
                                  .VolumeMax = Levelling_.VolumeMax()});
    WavePaintBox->DrawBitmap(WaveBitmap);
}

void MainWindow::UpdateVolumeGraph(const LevelledBlock& block, int32_t restedBlocks) {
    if (!DisplayActive || InTray) {
        return;
    }
    // The volume held while capture rested, as far as the graph reaches.
    const auto width = static_cast<int32_t>(VolumeHistory_.Entries.size());
    for (int32_t i = 0; i < std::min(restedBlocks, width); ++i) {
        VolumeHistory_.Push(block.VolumeBefore);
    }
    VolumeHistory_.Push(block.VolumeBefore);
    // The paint box is only updated when the drawing reports a change.
    if (DrawVolumeGraph(VolumeBitmap, {.History = &VolumeHistory_,
                                       .VolumeMax = Levelling_.VolumeMax(),
                                       .BlockPeriodMs = Levelling_.BlockPeriodMs(),
                                       .Logarithmic = GlobalSettings.LogarithmicVolumeDisp})) {
        VolumePaintBox->DrawBitmap(VolumeBitmap);
    }
}

bool MainWindow::GraphsCanBeSeen() const {
    return !InTray && isVisible() && !isMinimized();
}

void MainWindow::DrawSpectrum(const LevelledBlock& block) {
    // Out of sight nothing is drawn, and the bands keep their peaks where they were.
    if (!GraphsCanBeSeen()) {
        return;
    }
    // Before ShowAfterTimer sets DisplayActive, even the background is left as it is.
    if (DisplayActive) {
        PaintBackground(SpectrumBitmap, SpectrumBackground);
    }
    if (!block.Analysed || !DisplayActive) {
        return;
    }
    DrawSpectrumBands(
        SpectrumBitmap,
        {.BandLevel = block.BandLevel, .TargetDb = TargetDb, .Loudness = &GlobalSettings.Loudness},
        PeakHold);
    SpectrumPaintBox->DrawBitmap(SpectrumBitmap);
}

void MainWindow::DrawLevelMeter(const LevelledBlock& block) {
    // Kept even while out of sight, so the latest meter values are always held.
    LevelMeter = block.Meter;
    if (!GraphsCanBeSeen()) {
        return;
    }
    PaintBackground(LRBitmap, LRBackground);
    levora::DrawLevelMeter(LRBitmap, LevelMeter, TargetDb);
    // Drawn into the bitmap while visible, but handed to the paint box only once the display is
    // active.
    if (DisplayActive) {
        LRPaintBox->DrawBitmap(LRBitmap);
    }
}

void MainWindow::ShowDecision(const LevelledBlock& block) {
    // Applied whether or not the graphs are visible, so the breaker colour and shown volume stay
    // current in the tray too.
    if (block.Decision.BreakerColor) {
        SetBreakerColor(*block.Decision.BreakerColor);
    }
    if (block.Decision.ForcedVolume) {
        ShowVolume();
    }
}

} // namespace levora
