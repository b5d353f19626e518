// Choosing, starting, watching and restarting the capture device.
#include "main/MainFrm.h"

#include "audio/nsAudioDevice.h"
#include "controls/TPaintBoxEx.h"
#include "main/MessageBox.h"
#include "settings/LevoraDef.h"
#include "volume/MasterVolume.h"
#include "volume/TVolumeCtrlThread.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

namespace levora {

namespace {
// Warning shown by StartFirstCapture when the stereo-mixer source fails to start at launch.
const char* const kStereoMixerFailure = "ステレオミキサー音源デバイスのオープンに失敗しました。\n"
                                        "ステレオミキサーが有効で無い可能性があります。\n"
                                        "ループバック音源に切り替える場合は、\n"
                                        "この後表示されるLevoraの画面を右クリックして表示されるメニ"
                                        "ューで音源の切り替えを行ってください。";

// Resumes the thread and the watch even when a restart step throws.
struct ResumeAfterRestart {
    std::function<void()> resume;
    ~ResumeAfterRestart() { resume(); }
};
} // namespace

void TMainForm::InstallBlockHandler() {
    // Every captured block from the active device goes to ProcessBlock. Both start paths install
    // this after Init.
    ActiveDevice->SetOnBlock([this](nsAudioDevice* sender, int32_t count, ChannelPair channels) {
        ProcessBlock(sender, count, channels);
    });
}

void TMainForm::StartFirstCapture() {
    // A nonzero SoundSourceType picks loopback; zero picks the stereo mixer.
    ActiveDevice =
        GlobalSettings.SoundSourceType != 0 ? LoopbackDevice.get() : StereoMixerDevice.get();
    ActiveDevice->Init();
    InstallBlockHandler();
    // Only a stereo-mixer failure is reported here; a loopback device that fails to start gets no
    // warning.
    if (!ActiveDevice->Start() && ActiveDevice->IsLoopback() == 0) {
        ShowWarningBox(this, "%s", kStereoMixerFailure);
    }
}

bool TMainForm::StartCapture() {
    InitMixer();
    InitMuteControl();
    InitVolumeControl();
    // The range is handed to the volume thread after the mixer, mute and volume controls are set
    // up.
    VolumeThread->SetVolumeRange(VolumeMin, VolumeMax);
    uint32_t mute = 0;
    // The start mute is recorded only when reading it succeeds; otherwise StartMuteKnown keeps its
    // old value.
    if (GetMasterMute(mute)) {
        StartMute = mute;
        StartMuteKnown = true;
    }
    // One history entry per pixel column of the volume graph.
    VolumeHistory_.Reset(VolumePaintBox->width());
    Decision.AiHistogram.Reset(VolumeMin, VolumeMax);
    // A failed Init returns before the hot-key and show timers start.
    if (!ActiveDevice->Init()) {
        return false;
    }
    InstallBlockHandler();
    ActiveDevice->Start(); // a device that did not start is caught by the watch
    HotKeyTimer->start();
    ShowAfterTimer->start();
    return true;
}

bool TMainForm::StopCapture() {
    DeviceCheckTimer->stop();
    // Marking the thread not ready makes each pipeline step in ProcessBlock skip incoming blocks.
    VolumeThread->SetReady(false);
    EndRecordingForRestart();
    // A device that failed to close (the sound server went away) is stopped
    // as far as it goes; the rest of the capture stops all the same.
    const bool closed = ActiveDevice->Close();
    HotKeyTimer->stop();
    VolumeHistory_.Clear();
    Decision.AiHistogram.Empty();
    return closed;
}

bool TMainForm::IsPollingShortcuts() const {
    return HotKeyTimer->isActive();
}

void TMainForm::DeviceCheckTimerTimer() {
    DeviceCheckTimer->stop();
    // A missing volume thread counts as dead.
    const bool alive = VolumeThread && VolumeThread->IsResponsive() && ActiveDevice->IsAlive();
    if (!alive) {
        // The watch stays stopped; RebootTimerTimer starts it again after the restart.
        RebootTimer->start();
        return;
    }
    // Somebody else (or the volume thread) moved the volume: adopt it.
    uint32_t volume = 0;
    GetMasterVolume(volume);
    // A volume changed outside the window is adopted, so the display and decisions follow it.
    if (static_cast<int32_t>(volume) != CurrentVolume_) {
        ApplyVolume(static_cast<int32_t>(volume));
    }
    // The watch re-arms itself only after a healthy check.
    DeviceCheckTimer->start();
}

void TMainForm::RebootTimerTimer() {
    const BusyScope busy(*this);
    RebootTimer->stop();
    Restarting = true;
    {
        // The guard's destructor clears Restarting and readies the thread even if StopCapture or
        // StartCapture throws. StartCapture's false result is not checked.
        ResumeAfterRestart resume{[this] {
            Restarting = false;
            VolumeThread->SetReady(true);
            QCoreApplication::processEvents();
        }};
        QCoreApplication::processEvents();
        StopCapture();
        StartCapture();
    }
    // Runs after the guard has resumed the thread, so the watch restarts with the thread ready.
    DeviceCheckTimer->start();
}

void TMainForm::RestartCaptureOn(nsAudioDevice* device) {
    const BusyScope busy(*this);
    // This leaves the volume thread not ready and the watch stopped; each caller follows with
    // ResumeAfterSourceCommand.
    StopCapture();
    ActiveDevice = device;
    StartCapture();
}

void TMainForm::ResumeAfterSourceCommand() {
    VolumeThread->SetReady(true);
    DeviceCheckTimer->start();
}

void TMainForm::GrpSoundSourceTypeMenuClick() {
    // The four menu items mirror whichever device is active, in both menus.
    const bool loopback = ActiveDevice->IsLoopback() != 0;
    LoopBackMenu->setChecked(loopback);
    GrpLoopBackMenu->setChecked(loopback);
    StereoMixerMenu->setChecked(!loopback);
    GrpStereoMixerMenu->setChecked(!loopback);
}

void TMainForm::GrpStereoMixerMenuClick() {
    SwitchSource(StereoMixerDevice.get(), 0);
}

void TMainForm::GrpLoopBackMenuClick() {
    SwitchSource(LoopbackDevice.get(), 1);
}

void TMainForm::SwitchSource(nsAudioDevice* device, int32_t soundSourceType) {
    // Devices are compared by their loopback flag, not by pointer.
    if (ActiveDevice->IsLoopback() == device->IsLoopback()) {
        return; // already the active source: nothing changes, not even the setting
    }
    RestartCaptureOn(device);
    // The setting is written only after the capture has restarted on the new device.
    GlobalSettings.SoundSourceType = soundSourceType;
    SaveSettings();
    ResumeAfterSourceCommand();
}

void TMainForm::GrpRestartDeviceMenuClick() {
    // Restarts the device already in use, without changing the saved source.
    RestartCaptureOn(ActiveDevice);
    ResumeAfterSourceCommand();
}

} // namespace levora
