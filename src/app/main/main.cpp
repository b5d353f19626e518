// Process entry: one Levora per user, the forms created once, then the event loop.
#include "app/common/MessageBox.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/ForcedVolumeDialog.h"
#include "app/dialogs/LoudnessDialog.h"
#include "app/dialogs/MuteShortcutDialog.h"
#include "app/dialogs/SilentTimeDialog.h"
#include "app/dialogs/SwitchShortcutDialog.h"
#include "app/dialogs/VolumeRangeDialog.h"
#include "app/main/CommandLine.h"
#include "app/main/MainWindow.h"
#include "app/main/SessionEnd.h"
#include "core/settings/SettingsModel.h"
#include "core/volume/MasterVolume.h"
#include "platform/audio/CaptureDevice.h"
#include "platform/audio/LoopbackCaptureDevice.h"
#include "platform/instance/SingleInstanceLock.h"
#include "platform/settings/RegistryFileBackend.h"
#include "platform/volume/pulse/PulseEndpointVolume.h"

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

        InstallSettingsFile();
        MainWindow mainWindow(
            {.MakeStereoMixerDevice = [] { return std::make_unique<CaptureDevice>(); },
             .MakeLoopbackDevice = [] { return std::make_unique<LoopbackCaptureDevice>(); },
             .Volume = std::make_unique<MasterVolume>(PulseEndpointVolumeFactory())});
        ForcedVolumeDialog ForcedVolume;
        AboutBox About;
        LoudnessDialog Loudness;
        MuteShortcutDialog MuteShortcut;
        SilentTimeDialog SilentTime;
        VolumeRangeDialog VolumeRange;
        SwitchShortcutDialog SwitchShortcut;
        mainWindow.SetDialogs({.ForcedVolume = &ForcedVolume,
                             .About = &About,
                             .Loudness = &Loudness,
                             .MuteShortcut = &MuteShortcut,
                             .SilentTime = &SilentTime,
                             .VolumeRange = &VolumeRange,
                             .SwitchShortcut = &SwitchShortcut});
        SetSettingsReporter([&mainWindow](const std::string& message) {
            ShowWarningBox(&mainWindow, "%s", message.c_str());
        });
        SessionEnd sessionEnd([&mainWindow] { mainWindow.EndSession(); }, &app);

        // Shown from inside the event loop, so a close during start-up ends the loop.
        QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.show(); });
        QApplication::exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString());
    }
    return 0;
}
