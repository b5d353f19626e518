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

VolumeDeviceAccess TMainForm::MasterVolumeAccess() {
    return {.Read =
                [] {
                    uint32_t volume = 0;
                    GetMasterVolume(volume);
                    return volume;
                },
            .Write = [](uint32_t volume) { SetMasterVolume(volume); }};
}

void TMainForm::StartVolumeThread() {
    VolumeThread->SetBlockPeriod(BlockPeriodMs);
    VolumeThread->SetReady(true);
    VolumeThread->Start();
}

} // namespace levora
