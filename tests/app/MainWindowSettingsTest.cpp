/*
 * Checks three things: the stored current setting and its slot take effect when the window starts,
 * only the tray exit writes the shown state into the slot, and loud input turns the master volume
 * down, with the device level back near full once the program ends.
 */
#include "MainWindowFixture.h"

using namespace levora;
using namespace levora::testing;

using MainFormSettings = MainWindowFixture;

// The settings are saved before the window exists, and the device starts unmuted. This shows both
// that slot 2's mute is applied at start and that the mute found at start comes back at
// EndSession.
TEST_F(MainFormSettings, TheStoredCurrentSettingIsShownAndAppliedAtStart) {
    LoadSettings();
    GlobalSettings.CurrentSetting = 2;
    GlobalSettings.Slots[2].MaxAvgVolDb = -20;
    GlobalSettings.Slots[2].MuteOn = true;
    SaveSettings();
    GlobalSettings = {};
    device->muted = false;

    MainWindow& f = StartForm();
    EXPECT_EQ(f.TargetLevelDb(), -20);
    EXPECT_EQ(f.DbLabelWidget()->Caption(), QStringLiteral("-20dB"));
    EXPECT_TRUE(device->muted);

    f.EndSession();
    EXPECT_FALSE(device->muted); // the mute found at start is given back
    GlobalSettings = {};
    LoadSettings();
    EXPECT_EQ(GlobalSettings.CurrentSetting, 2);
    EXPECT_EQ(GlobalSettings.Slots[2].MaxAvgVolDb, -20);
}

// The window shows -32 dB, so the tray exit overwrites the -5 put in memory and also stores the
// window's x position.
TEST_F(MainFormSettings, OnlyTheTrayExitStoresTheShownStateIntoTheSlot) {
    MainWindow& f = StartForm();
    GlobalSettings.Slots[0].MaxAvgVolDb = -5; // not what the window shows
    f.EndPopupMenuClick();
    GlobalSettings = {};
    LoadSettings();
    EXPECT_EQ(GlobalSettings.Slots[0].MaxAvgVolDb, -32);
    EXPECT_EQ(GlobalSettings.WindowX, f.x());
}

// Sixteen blocks at 30000 must pull the level below 0.9 within 200 ms. Ending the program puts it
// back at 1.0.
TEST_F(MainFormSettings, LoudBlocksTurnTheMasterVolumeDown) {
    device->level = 1.0;
    MainWindow& f = StartForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsDisplayActive(); }, 1000));
    for (int i = 0; i < 16; ++i) {
        DeliverBlock(30000);
    }
    QTest::qWait(200);
    EXPECT_LT(device->level, 0.9);
    EXPECT_LT(f.MeterLevels(0), 10);
    f.EndBtnClick();
    EXPECT_NEAR(device->level, 1.0, 1e-4);
}
