// Process entry: one Levora per user, the forms created once, then the event loop.
#include "audio/nsAudioDevice.h"
#include "audio/nsLoopbackAudio.h"
#include "dialogs/ChangeShortcutSettingFrm.h"
#include "dialogs/ForceVolCtrlFrm.h"
#include "dialogs/LoudnessSettingFrm.h"
#include "dialogs/MuteShortcutFrm.h"
#include "dialogs/SilentAvgVolFrm.h"
#include "dialogs/VersionInf.h"
#include "dialogs/VolumeAreaCorrectionSettingFrm.h"
#include "instance/SingleInstanceLock.h"
#include "main/CommandLine.h"
#include "main/MainFrm.h"
#include "main/MessageBox.h"
#include "main/SessionEnd.h"
#include "settings/LevoraDef.h"
#include "settings/RegistryFileBackend.h"
#include "volume/MasterVolume.h"
#include "volume/pulse/PulseEndpointVolume.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <optional>

using namespace levora;

int main(int argc, char** argv) {
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) {
        return *answered;
    }
    SingleInstanceLock lock("__Levora__");
    if (!lock.Acquired()) {
        return 0; // another Levora runs for this user
    }
    QApplication app(argc, argv);
    try {
        QApplication::setApplicationName(
            QStringLiteral("マスタボリュームコントロールアプリケーション"));
        // The main window ends the run itself once its close goes through.
        QApplication::setQuitOnLastWindowClosed(false);

        SetEndpointVolumeFactory(PulseEndpointVolumeFactory());
        InstallSettingsFile();
        TMainForm MainForm(
            {.MakeStereoMixerDevice = [] { return std::make_unique<nsAudioDevice>(); },
             .MakeLoopbackDevice = [] { return std::make_unique<nsLoopbackAudio>(); }});
        TForceVolCtrlForm ForceVolCtrlForm;
        TAboutBox AboutBox;
        TLoudnessSettingForm LoudnessSettingForm;
        TMuteShortcutForm MuteShortcutForm;
        TSilentAvgVolForm SilentAvgVolForm;
        TVolumeAreaCorrectionSettingForm VolumeAreaCorrectionSettingForm;
        TChangeShortcutSettingForm ChangeShortcutSettingForm;
        MainForm.SetDialogs({.ForceVolCtrlForm = &ForceVolCtrlForm,
                             .AboutBox = &AboutBox,
                             .LoudnessSettingForm = &LoudnessSettingForm,
                             .MuteShortcutForm = &MuteShortcutForm,
                             .SilentAvgVolForm = &SilentAvgVolForm,
                             .VolumeAreaCorrectionSettingForm = &VolumeAreaCorrectionSettingForm,
                             .ChangeShortcutSettingForm = &ChangeShortcutSettingForm});
        SetSettingsReporter([&MainForm](const std::string& message) {
            ShowWarningBox(&MainForm, "%s", message.c_str());
        });
        SessionEnd sessionEnd([&MainForm] { MainForm.EndSession(); }, &app);

        // Shown from inside the event loop, so a close during start-up ends the loop.
        QTimer::singleShot(0, &MainForm, [&MainForm] { MainForm.show(); });
        QApplication::exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString());
    }
    return 0;
}
