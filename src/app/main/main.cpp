// Process entry: one Levora per user, the back ends chosen (PulseAudio, X11, POSIX,
// the desktop portal), the forms created once, then the event loop.
#include "platform/audio/CaptureDevice.h"
#include "platform/audio/LoopbackCaptureDevice.h"
#include "platform/audio/pulse/PulseCaptureStream.h"
#include "platform/audio/pulse/PulseLoopbackClient.h"
#include "platform/common/LogCategories.h"
#include "platform/display/x11/X11Compositor.h"
#include "platform/outputs/pulse/PulseOutputWatch.h"
#include "platform/keys/x11/X11KeyState.h"
#include "platform/tray/x11/XEmbedTray.h"
#include "platform/recording/posix/PosixRecordingFolder.h"
#include "platform/shortcuts/portal/PortalGlobalShortcuts.h"
#include "platform/session/posix/PosixSessionEnd.h"
#include "app/dialogs/SwitchShortcutDialog.h"
#include "app/dialogs/ForcedVolumeDialog.h"
#include "app/dialogs/LoudnessDialog.h"
#include "app/dialogs/MuteShortcutDialog.h"
#include "app/dialogs/SilentTimeDialog.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/VolumeRangeDialog.h"
#include "platform/instance/posix/ShowRequest.h"
#include "platform/instance/posix/SingleInstanceLock.h"
#include "app/main/CommandLine.h"
#include "app/main/MainWindow.h"
#include "app/common/AppVersion.h"
#include "app/common/MessageBox.h"
#include "app/texts/Translations.h"
#include "core/settings/SettingsModel.h"
#include "platform/settings/posix/RegistryFileBackend.h"
#include "core/volume/MasterVolume.h"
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
    ConnectCoreLog();
    qCInfo(levoraApp, "Levora %s starts", qUtf8Printable(AppVersion()));
    SingleInstanceLock lock("__Levora__");
    const std::string showRequests = ShowRequestServer::SocketPath(lock.Path());
    if (!lock.Acquired()) {
        // Another Levora runs for this user: it shows its window instead.
        QCoreApplication asker(argc, argv);
        AskRunningInstanceToShow(showRequests, qgetenv("XDG_ACTIVATION_TOKEN"));
        return 0;
    }
    QApplication app(argc, argv);
    try {
        QApplication::setApplicationName(
            InJapanese(LEVORA_TEXT("Application", "Master Volume Control Application")));
        TranslateCoreTexts();
        // Wayland compositors find the menu entry and icon by this name.
        QGuiApplication::setDesktopFileName(AppId());
        // The main window ends the run itself once its close goes through.
        QApplication::setQuitOnLastWindowClosed(false);

        InstallSettingsFile();
        const auto recordings = std::make_shared<PosixRecordingFolder>(RecordingSpoolFolder());
        MainWindow mainWindow({.MakeStereoMixerDevice =
                                   [recordings] {
                                       return std::make_unique<CaptureDevice>(
                                           PulseCaptureStreamFactory(), recordings, SystemTick);
                                   },
                               .MakeLoopbackDevice =
                                   [recordings] {
                                       return std::make_unique<LoopbackCaptureDevice>(
                                           PulseLoopbackClientFactory(CaptureDevice::BlockPeriodMs),
                                           recordings, SystemTick);
                                   },
                               .Recordings = recordings,
                               .Volume =
                                   std::make_unique<MasterVolume>(PulseEndpointVolumeFactory()),
                               .Keys = std::make_unique<X11KeyState>(),
                               .Shortcuts = std::make_unique<PortalGlobalShortcuts>(),
                               .Tray = MakeSystemTrayIcon(XEmbedTrayRunning),
                               .Outputs = std::make_unique<PulseOutputWatch>(),
                               .CompositorRunning = X11CompositorRunning});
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
        PosixSessionEnd sessionEnd([&mainWindow] { mainWindow.EndSession(); }, &app);
        ShowRequestServer showRequestServer;
        showRequestServer.Listen(showRequests, [&mainWindow] { mainWindow.BringToFront(); });

        // Shown from inside the event loop, so a close during start-up ends the loop.
        QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.show(); });
        QApplication::exec();
    } catch (const std::exception& e) {
        qCCritical(levoraApp, "ended by an exception: %s", e.what());
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
    } catch (...) {
        qCCritical(levoraApp, "ended by an exception of unknown type");
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString());
    }
    return 0;
}
