// The master volume as the main window sees and sets it.
#include "app/main/MainWindow.h"

#include "app/controls/BlendedLabel.h"

#include "core/volume/MasterVolume.h"
#include "core/volume/VolumeGlideThread.h"
#include "core/volume/VolumeBar.h"

namespace levora {

void MainWindow::ApplyVolume(int32_t volume) {
    volume = ClampApplyVolume(volume, VolumeMin, VolumeMax);
    CurrentVolume_ = volume;
    SetMasterVolume(static_cast<uint32_t>(volume));
    VolumeLabel->SetCaption(QString::fromStdString(VolumeBarText(volume)));
}

void MainWindow::SetBreakerColor(uint32_t vclColor) {
    // Colours are kept as 0x00BBGGRR.
    // Repaints only when the colour changes.
    BreakerStatusLabel->SetColor(QColor(static_cast<int>(vclColor & 0xFF),
                                        static_cast<int>((vclColor >> 8) & 0xFF),
                                        static_cast<int>((vclColor >> 16) & 0xFF)));
}

VolumeDeviceAccess MainWindow::MasterVolumeAccess() {
    return {.Read =
                [] {
                    uint32_t volume = 0;
                    GetMasterVolume(volume);
                    return volume;
                },
            .Write = [](uint32_t volume) { SendMasterVolume(volume); },
            .Changes = MasterVolumeChangeCount};
}

void MainWindow::RestoreStartVolume() {
    // The device's own values where it has them: the units may round them by a step.
    if (!StartChannelVolumes.empty() && SetMasterChannelVolumes(StartChannelVolumes)) {
        return;
    }
    if (StartVolumeKnown) {
        SetMasterVolume(StartVolume);
    }
}

void MainWindow::StartVolumeThread() {
    VolumeThread->SetBlockPeriod(BlockPeriodMs);
    VolumeThread->SetReady(true);
    VolumeThread->Start();
}

} // namespace levora
