/*
 * Builds a TMainForm for Google Test cases on fake platform services. SetUp makes the Qt
 * application, gives the endpoint volume factory a shared slot that holds the fake playback
 * device, points the registry backend at an in-memory store and clears the global settings.
 * StartForm gives the form factories for the stereo mixer and loopback devices over the fake
 * capture lines, plus a fake keyboard, tray and desktop opener, then attaches the dialogs the
 * fixture owns and shows the window. StoreSettings, Stored and the form itself all go through the
 * one store. DeliverBlock feeds PCM in through the capture line.
 */
#pragma once

#include "FakeCaptureStream.h"
#include "FakeDesktopServices.h"
#include "FakeEndpointVolume.h"
#include "FakeLoopbackClient.h"
#include "QtTestApplication.h"
#include "audio/nsAudioDevice.h"
#include "audio/nsLoopbackAudio.h"
#include "controls/TAALabel.h"
#include "dialogs/ChangeShortcutSettingFrm.h"
#include "dialogs/ForceVolCtrlFrm.h"
#include "dialogs/LoudnessSettingFrm.h"
#include "dialogs/MuteShortcutFrm.h"
#include "dialogs/SilentAvgVolFrm.h"
#include "dialogs/VersionInf.h"
#include "dialogs/VolumeAreaCorrectionSettingFrm.h"
#include "main/MainFrm.h"
#include "settings/LevoraDef.h"
#include "settings/ZBRegIni.h"
#include "volume/MasterVolume.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace levora::testing {

// A main window on fake platform services: a capture line the test completes
// buffers on, a playback device whose volume and mute it can read and change,
// a keyboard, a tray and a desktop; and the dialogs the menus open.
class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication<QApplication>();
        // The factory gets the outer pointer, so it shares the slot with this fixture rather than
        // holding the device directly.
        defaultDevice = std::make_shared<std::shared_ptr<FakePlaybackDevice>>(device);
        SetEndpointVolumeFactory(FakeEndpointVolumeFactory(defaultDevice));
        // The lambda copies the shared Storage pointer, so every backend it creates reads and
        // writes the same map, and a save is seen by the next load.
        InstallRegistryBackend(
            [store = settingsStore] { return std::make_unique<MemoryRegistryBackend>(store); });
        // GlobalSettings is process-wide, so it is emptied here to keep one test's values out of
        // the next.
        GlobalSettings = {};
    }
    void TearDown() override {
        // The form goes first, while the master volume and registry backend it was built on are
        // still installed.
        form.reset();
        ReleaseMasterVolume();
        InstallRegistryBackend(nullptr);
    }

    TMainForm& StartForm() {
        form = std::make_unique<TMainForm>(TMainForm::Services{
            .MakeStereoMixerDevice =
                [line = capture] {
                    // Each call builds a new device on the line's factory, and the lambda keeps
                    // the line alive by holding its shared pointer.
                    return std::make_unique<nsAudioDevice>(line->Factory(), SystemTick);
                },
            .MakeLoopbackDevice =
                [line = loopback] {
                    return std::make_unique<nsLoopbackAudio>(line->Factory(), SystemTick);
                },
            .Tick = tick,
            .Keys = std::make_unique<FakeKeyState>(keyboard),
            .Tray = std::make_unique<FakeTrayIcon>(tray),
            .Opener = std::make_unique<FakeDesktopOpener>(desktop),
            .AskRecordingFileName = askRecordingFileName});
        // The form gets raw pointers to dialogs the fixture owns; members are destroyed in reverse
        // order, and form is declared after the dialogs, so the form always dies before them.
        form->SetDialogs({.ForceVolCtrlForm = &forceVolCtrlForm,
                          .AboutBox = &aboutBox,
                          .LoudnessSettingForm = &loudnessSettingForm,
                          .MuteShortcutForm = &muteShortcutForm,
                          .SilentAvgVolForm = &silentAvgVolForm,
                          .VolumeAreaCorrectionSettingForm = &volumeAreaCorrectionSettingForm,
                          .ChangeShortcutSettingForm = &changeShortcutSettingForm});
        // Processing events after show lets pending show and layout events run before the test
        // inspects the window.
        form->show();
        QCoreApplication::processEvents();
        return *form;
    }

    // Prepares the stored settings the next start reads.
    template <typename Change> void StoreSettings(Change change) {
        // Loading first keeps every field the change leaves alone at its stored value.
        LoadSettings();
        change(GlobalSettings);
        SaveSettings();
        // Clearing afterwards makes the next start read from the store instead of inheriting these
        // values in memory.
        GlobalSettings = {};
    }
    // The settings as the file holds them now.
    LevoraSettings Stored() {
        // The in-memory settings are put back afterwards, so a test can compare the store with
        // what the window holds without disturbing it.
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
        // At 44100 Hz, 5512 frames last 125 ms; with 2 channels of 2 bytes each, the buffer is
        // 22048 bytes, and one 1 kHz period spans 44.1 samples.
        for (int i = 0; i < 5512; ++i) {
            const auto sample =
                static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 1000 * i / 44100.0));
            for (int channel = 0; channel < 2; ++channel) {
                // Little-endian 16-bit: low byte first, so a sample of -1000 (0xFC18) is stored as
                // 0x18 then 0xFC.
                bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
            }
        }
        // ASSERT_TRUE in a void helper ends only this helper on failure, not the test.
        ASSERT_TRUE(capture->Complete(bytes));
        // Waiting runs the event loop, so the device's timer can hand the buffer on and the form
        // can react before the test checks.
        QTest::qWait(60);
    }

    std::shared_ptr<FakeCaptureLine> capture = std::make_shared<FakeCaptureLine>();
    std::shared_ptr<FakeLoopbackLine> loopback = std::make_shared<FakeLoopbackLine>();
    std::shared_ptr<FakePlaybackDevice> device = std::make_shared<FakePlaybackDevice>();
    std::shared_ptr<std::shared_ptr<FakePlaybackDevice>> defaultDevice;
    std::shared_ptr<MemoryRegistryBackend::Storage> settingsStore =
        std::make_shared<MemoryRegistryBackend::Storage>();
    TickSource tick = SystemTick;
    std::shared_ptr<FakeKeyboard> keyboard = std::make_shared<FakeKeyboard>();
    std::shared_ptr<FakeTray> tray = std::make_shared<FakeTray>();
    std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
    // The dialogs below need the application object before SetUp runs.
    bool qtApplicationReady = (EnsureQtApplication<QApplication>(), true);
    // Members are built in declaration order, so the flag initializer above has already made the
    // application when these widgets are constructed.
    TForceVolCtrlForm forceVolCtrlForm;
    TAboutBox aboutBox;
    TLoudnessSettingForm loudnessSettingForm;
    TMuteShortcutForm muteShortcutForm;
    TSilentAvgVolForm silentAvgVolForm;
    TVolumeAreaCorrectionSettingForm volumeAreaCorrectionSettingForm;
    TChangeShortcutSettingForm changeShortcutSettingForm;
    std::unique_ptr<TMainForm> form;
    // The save dialog of a recording; cancels unless a test answers.
    AskSaveFileName askRecordingFileName = [](QWidget*) { return QString(); };
};

} // namespace levora::testing
