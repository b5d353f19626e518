/*
 * Tests how the main window goes to and comes back from the tray, through the fixture's fake tray,
 * device and keyboard. Each test starts a form and drives close, minimise, tray presses, menu
 * actions and the timer handlers directly. It then checks the window's state, the icon's tooltip
 * and its add and modify counters, and the StartMinimized flag saved for the current setting. With
 * the fake tray marked unavailable, the task bar takes the tray's place: the window is minimised
 * rather than hidden. Each test ends with EndBtnClick, and loops reset the form before starting
 * another.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QMenu>

using namespace levora;
using namespace levora::testing;

namespace {

class MainFormTray : public MainWindowFixture {
protected:
    // Waits up to 1 s for the display to go active, so later steps act on a running window; a
    // timeout only fails an expectation and the test carries on.
    MainWindow& StartOnDesktop() {
        MainWindow& f = StartForm();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.IsDisplayActive(); }, 1000));
        return f;
    }
    // Reads the settings back from the store rather than from memory, and indexes Slots by the
    // stored CurrentSetting, so it reports the flag of whichever setting was current when last
    // saved.
    bool SavedStartMinimized() {
        const LevoraSettings stored = Stored();
        return stored.Slots[static_cast<size_t>(stored.CurrentSetting)].StartMinimized;
    }
};

} // namespace

TEST_F(MainFormTray, TheCloseBoxHidesInTheTrayAndTwoLeftPressesRestoreOnce) {
    device->level = 0.4;
    MainWindow& f = StartOnDesktop();
    f.close();
    EXPECT_TRUE(f.IsInTray());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(tray->shown);
    // The tooltip carries the current setting's name and the device level: 0.4 is shown as 40%.
    EXPECT_EQ(tray->tip, QStringLiteral("Levora (設定１)(40%)"));
    // Closing into the tray is remembered, so the next start goes straight there.
    EXPECT_TRUE(SavedStartMinimized());
    // A panel may show the menu it was handed without asking Levora to fill it in.
    ASSERT_EQ(tray->menu, f.TrayMenu());
    EXPECT_EQ(tray->menu->actions().constFirst()->text(), QStringLiteral("Levoraを表示(&D)"));

    // Two presses 200 ms apart must still give a single restore, which comes only after the first
    // press has waited 500 ms.
    tray->events.LeftPress();
    QTest::qWait(200);
    tray->events.LeftPress();
    EXPECT_TRUE(f.IsInTray()) << "restored only 500 ms after the first press";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.IsInTray(); }, 1000));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(tray->shown);
    EXPECT_FALSE(SavedStartMinimized());
    // The extra wait lets any late second restore happen; adds staying at 1 shows the icon was
    // never hidden and added again.
    QTest::qWait(700);
    EXPECT_EQ(tray->adds, 1);
    EXPECT_FALSE(f.IsInTray());
    f.EndBtnClick();
}

// Minimising also hides the window in the tray, but only closing changes the saved StartMinimized
// flag.
TEST_F(MainFormTray, MinimisingShowsLevorasIconUntilThePollAndSavesNothing) {
    MainWindow& f = StartOnDesktop();
    f.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsInTray(); }, 1000));
    // Until the first poll tick the icon shows only the program name, without setting or level.
    EXPECT_EQ(tray->tip, QStringLiteral("Levora"));
    EXPECT_FALSE(SavedStartMinimized());
    // One shortcut poll tick fills in the setting and level.
    f.HotKeyTimerTimer();
    EXPECT_TRUE(tray->tip.startsWith(QStringLiteral("Levora (設定１)(")));
    f.EndBtnClick();
    EXPECT_FALSE(tray->shown) << "the icon goes with the program";
}

// With slot 0 marked StartMinimized, the form goes to the tray while its display still starts
// running.
TEST_F(MainFormTray, AStartMinimisedSettingGoesStraightToTheTrayAndTheTrayExitKeepsItThere) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].StartMinimized = true; });
    MainWindow& f = StartForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsInTray(); }, 1000));
    EXPECT_TRUE(f.IsDisplayActive());
    // Leaving through the tray menu's exit item keeps the flag set, so the next start is minimised
    // again.
    f.findChild<QAction*>(QStringLiteral("EndPopupMenu"))->trigger();
    EXPECT_TRUE(SavedStartMinimized());
}

// While a mute shortcut is polled, each tick refreshes the icon, except a tick whose key press
// fired the mute; the next tick refreshes it.
TEST_F(MainFormTray, ATickInWhichTheMuteFiredLeavesTheIconForTheNext) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].MuteShortcut = "F2"; });
    MainWindow& f = StartOnDesktop();
    f.close();
    // The count is taken after closing, because closing itself updates the icon.
    const int modifies = tray->modifies;
    f.HotKeyTimerTimer();
    EXPECT_EQ(tray->modifies, modifies + 1);
    keyboard->Press({0x71});
    f.HotKeyTimerTimer();
    // The tick that handled the press made no icon update.
    EXPECT_EQ(tray->modifies, modifies + 1);
    f.HotKeyTimerTimer();
    EXPECT_EQ(tray->modifies, modifies + 2);
    f.EndBtnClick();
}

// Without a shortcut no poll refreshes the icon: it follows the volume and the
// setting as they change.
TEST_F(MainFormTray, WithoutTheKeyPollTheIconFollowsTheVolumeAndTheSetting) {
    device->level = 0.4;
    MainWindow& f = StartOnDesktop();
    // With no shortcut stored, nothing polls, so only the device watch and setting changes can
    // update the tooltip.
    ASSERT_FALSE(f.IsPollingShortcuts());
    f.close();
    EXPECT_EQ(tray->tip, QStringLiteral("Levora (設定１)(40%)"));
    device->level = 0.2; // another program's change, which the watch adopts
    // The watch picks up the new level of 0.2 and shows 20% at once.
    f.DeviceCheckTimerTimer();
    EXPECT_EQ(tray->tip, QStringLiteral("Levora (設定１)(20%)"));
    f.findChild<QAction*>(QStringLiteral("S3Menu"))->trigger();
    EXPECT_TRUE(tray->tip.startsWith(QStringLiteral("Levora (設定３)(")));
    f.EndBtnClick();
}

// Choosing a setting while hidden in the tray carries the hidden state over to the new setting's
// saved flag.
TEST_F(MainFormTray, SwitchingByMenuWhileInTheTrayMarksTheNewSettingStartMinimised) {
    MainWindow& f = StartOnDesktop();
    f.close();
    f.findChild<QAction*>(QStringLiteral("S3Menu"))->trigger();
    // CurrentSetting counts from 0, so the S3Menu item selects index 2.
    EXPECT_EQ(GlobalSettings.CurrentSetting, 2);
    EXPECT_TRUE(SavedStartMinimized());
    f.HotKeyTimerTimer();
    EXPECT_TRUE(tray->tip.startsWith(QStringLiteral("Levora (設定３)(")));
    f.EndBtnClick();
}

// Stock GNOME and other desktops without a tray: the task bar stands in for it.
TEST_F(MainFormTray, WithoutATrayTheCloseBoxAndAMinimisedStartLeaveTheWindowOnTheTaskBar) {
    // Without a tray the window still counts as IsInTray but only minimises; no icon is added or
    // refreshed.
    tray->available = false;
    MainWindow& f = StartOnDesktop();
    f.close();
    EXPECT_TRUE(f.IsInTray());
    EXPECT_TRUE(f.isVisible()) << "never hidden without a tray to come back from";
    EXPECT_TRUE(f.isMinimized());
    EXPECT_EQ(tray->adds, 0);
    EXPECT_TRUE(SavedStartMinimized());
    const int modifies = tray->modifies;
    f.HotKeyTimerTimer();
    EXPECT_EQ(tray->modifies, modifies) << "no icon to refresh";
    f.EndBtnClick();
    // The form is destroyed so that a second start reads the flag saved by the close above.
    form.reset();

    // The saved flag makes the new form start minimised on the task bar, still without an icon.
    MainWindow& again = StartForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.IsInTray(); }, 1000));
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(again.isMinimized());
    EXPECT_EQ(tray->adds, 0);
    again.EndBtnClick();
}

TEST_F(MainFormTray, WithoutATrayTheTaskBarBringsTheWindowBackAsTheIconWould) {
    tray->available = false;
    MainWindow& f = StartOnDesktop();
    f.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsInTray(); }, 1000));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(SavedStartMinimized()) << "minimising saves nothing";
    // Closing a window that is already minimised leaves it minimised.
    f.close();
    EXPECT_TRUE(f.isMinimized()) << "closed from the task bar, it stays there";

    // Showing the window normally, as a task bar pick would, takes it out of the tray state and
    // clears the saved flag.
    f.showNormal(); // the user picks it from the task bar
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.IsInTray(); }, 1000));
    EXPECT_TRUE(f.IsDisplayActive());
    EXPECT_FALSE(SavedStartMinimized());
    f.close();
    EXPECT_TRUE(f.isMinimized()) << "and the close box minimises it again";
    EXPECT_TRUE(SavedStartMinimized());
    f.EndBtnClick();
}

// The tray's presence is checked while the program runs, so the same closed window moves between
// task bar and tray; the waits allow up to 3 s for that check.
TEST_F(MainFormTray, ATrayThatComesIsUsedAndOneThatGoesLeavesTheWindowOnTheTaskBar) {
    device->level = 0.4;
    tray->available = false;
    MainWindow& f = StartOnDesktop();
    f.close();
    ASSERT_TRUE(f.isMinimized());

    // Once a tray appears, the minimised window is hidden and the icon shows the current tooltip.
    tray->available = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return tray->shown; }, 3000));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(tray->tip, QStringLiteral("Levora (設定１)(40%)"));
    EXPECT_TRUE(f.IsInTray());

    // When the tray goes away, the icon is removed and the window comes back minimised, still in
    // the tray state.
    tray->available = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.isVisible(); }, 3000));
    EXPECT_TRUE(f.isMinimized());
    EXPECT_FALSE(tray->shown);
    EXPECT_TRUE(f.IsInTray());
    f.EndBtnClick();
}

TEST_F(MainFormTray, ASecondStartBringsTheWindowOutOfTheTrayOrOffTheTaskBar) {
    for (const bool trayAvailable : {true, false}) {
        SCOPED_TRACE(trayAvailable ? "tray" : "no tray");
        tray->available = trayAvailable;
        MainWindow& f = StartOnDesktop();
        f.close();
        ASSERT_TRUE(f.IsInTray());
        // BringToFront acts at once, with no wait, whether the window was hidden or minimised, and
        // clears the saved flag.
        f.BringToFront();
        EXPECT_FALSE(f.IsInTray());
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.isMinimized());
        EXPECT_FALSE(tray->shown);
        EXPECT_TRUE(f.IsDisplayActive());
        EXPECT_FALSE(SavedStartMinimized());
        f.EndBtnClick();
        form.reset();
    }
}
