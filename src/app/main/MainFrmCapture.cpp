// Choosing, starting and stopping the capture device.
#include "main/MainFrm.h"

#include "audio/nsAudioDevice.h"
#include "main/MessageBox.h"
#include "volume/TVolumeCtrlThread.h"

#include <QTimer>

namespace levora {

namespace {
const char* const kStereoMixerFailure =
    "ステレオミキサー音源デバイスのオープンに失敗しました。\n"
    "ステレオミキサーが有効で無い可能性があります。\n"
    "ループバック音源に切り替える場合は、\n"
    "この後表示されるLevoraの画面を右クリックして表示されるメニューで音源の切り替えを行ってください。";
} // namespace

void TMainForm::StartFirstCapture() {
    ActiveDevice = StereoMixerDevice.get();
    ActiveDevice->Init();
    ActiveDevice->SetOnBlock([this](nsAudioDevice* sender, int32_t count, ChannelPair channels) {
        ProcessBlock(sender, count, channels);
    });
    if (!ActiveDevice->Start() && ActiveDevice->IsLoopback() == 0) {
        ShowWarningBox(this, "%s", kStereoMixerFailure);
    }
}

bool TMainForm::StopCapture() {
    DeviceCheckTimer->stop();
    VolumeThread->SetReady(false);
    if (!ActiveDevice->Close()) {
        return false;
    }
    HotKeyTimer->stop();
    VolumeHistory_.Clear();
    Decision.AiHistogram.Empty();
    return true;
}

} // namespace levora
