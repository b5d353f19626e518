#include "MainWindowFixture.h"

#include <QAction>

using namespace levora;
using namespace levora::testing;

using MainFormCapture = MainWindowFixture;

TEST_F(MainFormCapture, TheStoredSourceIsStartedAndTheMenusMarkIt) {
    LoadSettings();
    GlobalSettings.SoundSourceType = 1;
    SaveSettings();
    MainWindow& f = StartForm();
    EXPECT_EQ(f.ActiveCaptureDevice()->IsLoopback(), 1);
    EXPECT_EQ(loopback->starts, 1);
    EXPECT_FALSE(capture->IsOpen());
    f.GrpSoundSourceTypeMenuClick();
    EXPECT_TRUE(f.LoopBackMenuItem()->isChecked());
    EXPECT_FALSE(f.StereoMixerMenuItem()->isChecked());
    f.EndBtnClick();
}

TEST_F(MainFormCapture, SwitchingTheSourceRestartsCaptureAndSavesTheChoice) {
    MainWindow& f = StartForm();
    ASSERT_EQ(f.ActiveCaptureDevice()->IsLoopback(), 0);
    ASSERT_TRUE(capture->IsOpen());

    f.GrpLoopBackMenuClick();
    EXPECT_EQ(f.ActiveCaptureDevice()->IsLoopback(), 1);
    EXPECT_FALSE(capture->IsOpen());
    EXPECT_TRUE(loopback->open);
    EXPECT_TRUE(f.Levelling().GlideThread()->IsReady());
    GlobalSettings = {};
    LoadSettings();
    EXPECT_EQ(GlobalSettings.SoundSourceType, 1);

    // Choosing the active source again changes nothing, not even the store.
    const int writes = settingsStore->writes;
    const int opens = loopback->opens;
    f.GrpLoopBackMenuClick();
    EXPECT_EQ(loopback->opens, opens);
    EXPECT_EQ(settingsStore->writes, writes);

    f.GrpStereoMixerMenuClick();
    EXPECT_TRUE(capture->IsOpen());
    EXPECT_FALSE(loopback->open);
    f.EndBtnClick();
}

TEST_F(MainFormCapture, AStalledDeviceIsRestartedByTheWatch) {
    MainWindow& f = StartForm();
    ASSERT_EQ(capture->Opens(), 1);
    // No buffer ever arrives: dead after the 2 s start-up grace, noticed by the
    // next watch tick, restarted 2 s later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return capture->Opens() >= 2; }, 7000));
    EXPECT_TRUE(capture->IsOpen());
    EXPECT_FALSE(f.IsRestarting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Levelling().GlideThread()->IsReady(); }, 500));
    f.EndBtnClick();
}

TEST_F(MainFormCapture, TheWatchAdoptsAVolumeSetByAnotherProgram) {
    LoadSettings();
    GlobalSettings.Slots[0].VolumeControlOn = false; // the thread leaves the volume alone
    SaveSettings();
    device->level = 0.5;
    MainWindow& f = StartForm();
    // Keep the stereo mixer alive so the watch sees a working capture.
    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [this] { capture->Complete(std::vector<std::uint8_t>(22048)); });
    feeder.start(100);
    device->level = 0.25;
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Levelling().CurrentVolume() == 16383; }, 2500));
    feeder.stop();
    f.EndBtnClick();
}

TEST_F(MainFormCapture, ADeviceThatFailsToCloseIsStillStoppedCompletely) {
    LoadSettings();
    GlobalSettings.SoundSourceType = 1;
    GlobalSettings.ChangeShortcutStr = "Ctrl+F5"; // so that the key poll runs
    SaveSettings();
    MainWindow& f = StartForm();
    f.GrpRestartDeviceMenuClick();
    ASSERT_TRUE(f.IsPollingShortcuts());

    // The sound server went away: the stop fails and the new client cannot open,
    // so nothing restarts what the stop has stopped.
    loopback->failStop = true;
    loopback->failOpen = LoopbackOpenFailure::Server;
    f.GrpRestartDeviceMenuClick();
    EXPECT_FALSE(loopback->open);
    EXPECT_FALSE(f.IsPollingShortcuts());

    // Back again: the next restart starts everything.
    loopback->failStop = false;
    loopback->failOpen.reset();
    f.GrpRestartDeviceMenuClick();
    EXPECT_TRUE(loopback->open);
    EXPECT_TRUE(f.IsPollingShortcuts());
    f.EndBtnClick();
}
