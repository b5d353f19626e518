#pragma once

#include "FakeCaptureStream.h"
#include "FakeDesktopServices.h"
#include "FakeGlobalShortcuts.h"
#include "FakeLoopbackClient.h"
#include "QtTestApplication.h"
#include "platform/audio/CaptureDevice.h"
#include "platform/audio/LoopbackCaptureDevice.h"
#include "platform/recording/posix/PosixRecordingFolder.h"
#include "app/controls/BlendedLabel.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/ForcedVolumeDialog.h"
#include "app/dialogs/LoudnessDialog.h"
#include "app/dialogs/MuteShortcutDialog.h"
#include "app/dialogs/SilentTimeDialog.h"
#include "app/dialogs/SwitchShortcutDialog.h"
#include "app/dialogs/VolumeRangeDialog.h"
#include "app/main/MainWindow.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SettingsModel.h"
#include "core/volume/MemoryEndpointVolume.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace levora::testing {

// A Wayland session, as Levora tells it from its environment, while it lives.
struct WaylandSession {
    WaylandSession() { qputenv("WAYLAND_DISPLAY", "wayland-0"); }
    ~WaylandSession() { qunsetenv("WAYLAND_DISPLAY"); }
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;
};

// A main window on fake platform services: a capture line the test completes
// buffers on, a playback device whose volume and mute it can read and change,
// a keyboard, a tray and a desktop; and the dialogs the menus open.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication<QApplication>();
        InstallRegistryBackend(
            [store = settingsStore] { return std::make_unique<MemoryRegistryBackend>(store); });
        GlobalSettings = {};
    }
    void TearDown() override {
        form.reset();
        InstallRegistryBackend(nullptr);
    }

    // The fake platform services below.
    MainWindow::Services FakeServices() {
        const auto recordings = std::make_shared<PosixRecordingFolder>(RecordingSpoolFolder());
        return MainWindow::Services{
            .MakeStereoMixerDevice =
                [line = capture, recordings] {
                    return std::make_unique<CaptureDevice>(line->Factory(), recordings, SystemTick);
                },
            .MakeLoopbackDevice =
                [line = loopback, recordings] {
                    return std::make_unique<LoopbackCaptureDevice>(line->Factory(), recordings,
                                                                   SystemTick);
                },
            .Recordings = recordings,
            .Volume = std::make_unique<MasterVolume>(MemoryEndpointVolumeFactory(defaultDevice)),
            .Tick = tick,
            .Keys = std::make_unique<FakeKeyState>(keyboard),
            .Shortcuts = std::make_unique<FakeGlobalShortcuts>(shortcutService),
            .Tray = std::make_unique<FakeTrayIcon>(tray),
            .Opener = std::make_unique<FakeDesktopOpener>(desktop),
            .AskRecordingFileName = askRecordingFileName,
            .HelpFolders = helpFolders};
    }

    MainWindow& StartForm() { return StartForm(FakeServices()); }
    MainWindow& StartForm(MainWindow::Services services) {
        form = std::make_unique<MainWindow>(std::move(services));
        form->SetDialogs({.ForcedVolume = &forceVolCtrlForm,
                          .About = &aboutBox,
                          .Loudness = &loudnessSettingForm,
                          .MuteShortcut = &muteShortcutForm,
                          .SilentTime = &silentAvgVolForm,
                          .VolumeRange = &volumeAreaCorrectionSettingForm,
                          .SwitchShortcut = &changeShortcutSettingForm});
        form->show();
        QCoreApplication::processEvents();
        return *form;
    }

    // Prepares the stored settings the next start reads.
    template <typename Change> void StoreSettings(Change change) {
        LoadSettings();
        change(GlobalSettings);
        SaveSettings();
        GlobalSettings = {};
    }
    // The settings as the file holds them now.
    LevoraSettings Stored() {
        const LevoraSettings shown = GlobalSettings;
        LoadSettings();
        const LevoraSettings stored = GlobalSettings;
        GlobalSettings = shown;
        return stored;
    }

    // One 125 ms buffer of a 1 kHz sine of `amplitude` on both channels,
    // delivered by the device's timer.
    void DeliverBlock(double amplitude = 1000) {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 5512; ++i) {
            const auto sample =
                static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 1000 * i / 44100.0));
            for (int channel = 0; channel < 2; ++channel) {
                bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
            }
        }
        ASSERT_TRUE(capture->Complete(bytes));
        QTest::qWait(60);
    }

    std::shared_ptr<FakeCaptureLine> capture = std::make_shared<FakeCaptureLine>();
    std::shared_ptr<FakeLoopbackLine> loopback = std::make_shared<FakeLoopbackLine>();
    std::shared_ptr<MemoryPlaybackDevice> device = std::make_shared<MemoryPlaybackDevice>();
    std::shared_ptr<std::shared_ptr<MemoryPlaybackDevice>> defaultDevice =
        std::make_shared<std::shared_ptr<MemoryPlaybackDevice>>(device);
    std::shared_ptr<MemoryRegistryBackend::Storage> settingsStore =
        std::make_shared<MemoryRegistryBackend::Storage>();
    TickSource tick = SystemTick;
    std::shared_ptr<FakeKeyboard> keyboard = std::make_shared<FakeKeyboard>();
    std::shared_ptr<FakeShortcutService> shortcutService = std::make_shared<FakeShortcutService>();
    std::shared_ptr<FakeTray> tray = std::make_shared<FakeTray>();
    std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
    // Where Help looks: the pages the build put beside build/levora.
    QStringList helpFolders = HelpFoldersBeside(QStringLiteral(LEVORA_BUILD_DIR));
    // The dialogs below need the application object before SetUp runs.
    bool qtApplicationReady = (EnsureQtApplication<QApplication>(), true);
    ForcedVolumeDialog forceVolCtrlForm;
    AboutBox aboutBox;
    LoudnessDialog loudnessSettingForm;
    MuteShortcutDialog muteShortcutForm;
    SilentTimeDialog silentAvgVolForm;
    VolumeRangeDialog volumeAreaCorrectionSettingForm;
    SwitchShortcutDialog changeShortcutSettingForm;
    std::unique_ptr<MainWindow> form;
    // The save dialog of a recording; cancels unless a test answers.
    AskSaveFileName askRecordingFileName = [](QWidget*) { return QString(); };
};

} // namespace levora::testing
