// Process entry: one Levora per user, the back ends of this system chosen
// (Backends.h), the forms created once, then the event loop.
#include "app/common/AppVersion.h"
#include "app/common/MessageBox.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/ForcedVolumeDialog.h"
#include "app/dialogs/LoudnessDialog.h"
#include "app/dialogs/MuteShortcutDialog.h"
#include "app/dialogs/SilentTimeDialog.h"
#include "app/dialogs/SwitchShortcutDialog.h"
#include "app/dialogs/VolumeRangeDialog.h"
#include "app/main/Backends.h"
#include "app/main/CommandLine.h"
#include "app/main/MainWindow.h"
#include "app/texts/Translations.h"
#include "core/settings/SettingsModel.h"
#include "platform/common/LogCategories.h"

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
    SystemBackends backends;
    if (!backends.TakeInstance(argc, argv)) {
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

        backends.InstallSettings();
        MainWindow mainWindow(backends.Services());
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
        const auto serving = backends.Serve(mainWindow);

        // Shown from inside the event loop, so a close during start-up ends the loop.
        QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.show(); });
        QApplication::exec();
    } catch (const std::exception& e) {
        qCCritical(levoraApp, "ended by an exception: %s", e.what());
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QString::fromUtf8(e.what()));
    } catch (...) {
        qCCritical(levoraApp, "ended by an exception of unknown type");
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString());
    }
    return 0;
}
