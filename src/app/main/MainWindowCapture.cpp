// Choosing, starting, watching and restarting the capture device.
#include "app/main/MainWindow.h"

#include "app/common/MessageBox.h"
#include "app/controls/BlendedPaintBox.h"
#include "app/texts/Translations.h"
#include "core/settings/SettingsModel.h"
#include "platform/audio/CaptureDevice.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

namespace levora {

namespace {
// Resumes the thread and the watch even when a restart step throws.
struct ResumeAfterRestart {
    std::function<void()> resume;
    ~ResumeAfterRestart() { resume(); }
};
} // namespace

void MainWindow::InstallBlockHandler() {
    ActiveDevice->SetOnBlock([this](CaptureDevice* sender, int32_t count, ChannelPair channels) {
        ProcessBlock(sender, count, channels);
    });
    // While nothing plays, capture rests once silent blocks have nothing more to
    // change; the graphs then keep showing the silence they last drew.
    ActiveDevice->SetRestCondition([this] { return !Closed && Levelling_.MayRest(); });
}

void MainWindow::StartFirstCapture() {
    ActiveDevice =
        GlobalSettings.SoundSourceType != 0 ? LoopbackDevice.get() : StereoMixerDevice.get();
    ActiveDevice->Init();
    InstallBlockHandler();
    if (!ActiveDevice->Start() && ActiveDevice->IsLoopback() == 0) {
        // In Japanese whatever the language, as Levora always told it.
        const QString failure = InJapanese(LEVORA_TEXT(
            "MainWindow",
            "The stereo mixer sound device could not be opened.\nThe stereo mixer may not be "
            "enabled.\nTo switch to the loopback source,\nright-click the Levora window shown "
            "next and switch the sound source in the menu that appears."));
        ShowWarningBox(this, "%s", failure.toUtf8().constData());
    }
}

bool MainWindow::StartCapture() {
    Levelling_.Rebind();
    VolumeHistory_.Reset(VolumePaintBox->width());
    if (!ActiveDevice->Init()) {
        return false;
    }
    InstallBlockHandler();
    ActiveDevice->Start(); // a device that did not start is caught by the watch
    StartShortcutPoll();
    ShowAfterTimer->start();
    return true;
}

bool MainWindow::StopCapture() {
    DeviceCheckTimer->stop();
    Levelling_.Stop();
    EndRecordingForRestart();
    // A device that failed to close (the sound server went away) is stopped
    // as far as it goes; the rest of the capture stops all the same.
    const bool closed = ActiveDevice->Close();
    StopShortcutPoll();
    VolumeHistory_.Clear();
    return closed;
}

bool MainWindow::IsPollingShortcuts() const {
    return HotKeyTimer->isActive();
}

void MainWindow::DeviceCheckTimerTimer() {
    DeviceCheckTimer->stop();
    const bool alive = Levelling_.IsResponsive() && ActiveDevice->IsAlive();
    if (!alive) {
        RebootTimer->start();
        return;
    }
    // Somebody else (or the volume thread) moved the volume: adopt it.
    if (Levelling_.AdoptDeviceVolume()) {
        ShowVolume();
    }
    DeviceCheckTimer->start();
}

void MainWindow::RebootTimerTimer() {
    const BusyScope busy(*this);
    RebootTimer->stop();
    Restarting = true;
    {
        ResumeAfterRestart resume{[this] {
            Restarting = false;
            Levelling_.Resume();
            QCoreApplication::processEvents();
        }};
        QCoreApplication::processEvents();
        StopCapture();
        StartCapture();
    }
    DeviceCheckTimer->start();
}

void MainWindow::RestartCaptureOn(CaptureDevice* device) {
    const BusyScope busy(*this);
    StopCapture();
    ActiveDevice = device;
    StartCapture();
}

void MainWindow::ResumeAfterSourceCommand() {
    Levelling_.Resume();
    DeviceCheckTimer->start();
}

void MainWindow::GrpSoundSourceTypeMenuClick() {
    const bool loopback = ActiveDevice->IsLoopback() != 0;
    LoopBackMenu->setChecked(loopback);
    GrpLoopBackMenu->setChecked(loopback);
    StereoMixerMenu->setChecked(!loopback);
    GrpStereoMixerMenu->setChecked(!loopback);
}

void MainWindow::GrpStereoMixerMenuClick() {
    SwitchSource(StereoMixerDevice.get(), 0);
}

void MainWindow::GrpLoopBackMenuClick() {
    SwitchSource(LoopbackDevice.get(), 1);
}

void MainWindow::SwitchSource(CaptureDevice* device, int32_t soundSourceType) {
    if (ActiveDevice->IsLoopback() == device->IsLoopback()) {
        return; // already the active source: nothing changes, not even the setting
    }
    RestartCaptureOn(device);
    GlobalSettings.SoundSourceType = soundSourceType;
    SaveSettings();
    ResumeAfterSourceCommand();
}

void MainWindow::GrpRestartDeviceMenuClick() {
    RestartCaptureOn(ActiveDevice);
    ResumeAfterSourceCommand();
}

} // namespace levora
