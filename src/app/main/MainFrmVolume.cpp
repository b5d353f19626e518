// The master volume as the main window sees and sets it.
#include "main/MainFrm.h"

#include "volume/MasterVolume.h"
#include "volume/TVolumeCtrlThread.h"
#include "volume/VolumeBar.h"

#include <QLabel>

namespace levora {

void TMainForm::ApplyVolume(int32_t volume) {
    volume = ClampApplyVolume(volume, VolumeMin, VolumeMax);
    CurrentVolume_ = volume;
    SetMasterVolume(static_cast<uint32_t>(volume));
    VolumeLabel->setText(QString::fromStdString(VolumeBarText(volume)));
}

void TMainForm::SetBreakerColor(uint32_t vclColor) {
    // Colours are kept as 0x00BBGGRR.
    BreakerStatusLabel->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                                          .arg(vclColor & 0xFF)
                                          .arg((vclColor >> 8) & 0xFF)
                                          .arg((vclColor >> 16) & 0xFF));
    BreakerStatusLabel->repaint();
}

VolumeDeviceAccess TMainForm::MasterVolumeAccess() {
    return {.Read =
                [] {
                    uint32_t volume = 0;
                    GetMasterVolume(volume);
                    return volume;
                },
            .Write = [](uint32_t volume) { SetMasterVolume(volume); }};
}

void TMainForm::RestoreStartVolume() {
    // The device's own values where it has them: the units may round them by a step.
    if (!StartChannelVolumes.empty() && SetMasterChannelVolumes(StartChannelVolumes)) {
        return;
    }
    if (StartVolumeKnown) {
        SetMasterVolume(StartVolume);
    }
}

void TMainForm::StartVolumeThread() {
    VolumeThread->SetBlockPeriod(BlockPeriodMs);
    VolumeThread->SetReady(true);
    VolumeThread->Start();
}

} // namespace levora
