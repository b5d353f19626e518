#include "MainWindowFixture.h"

#include <QAction>

using namespace levora;
using namespace levora::testing;

namespace {

class MainFormTray : public MainWindowFixture {
protected:
    MainWindow& StartOnDesktop() {
        MainWindow& f = StartForm();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.IsDisplayActive(); }, 1000));
        return f;
    }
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
    EXPECT_EQ(tray->tip, QStringLiteral("Levora (設定１)(40%)"));
    EXPECT_TRUE(SavedStartMinimized());

    tray->events.LeftPress();
    QTest::qWait(200);
    tray->events.LeftPress();
    EXPECT_TRUE(f.IsInTray()) << "restored only 500 ms after the first press";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.IsInTray(); }, 1000));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(tray->shown);
    EXPECT_FALSE(SavedStartMinimized());
    QTest::qWait(700);
    EXPECT_EQ(tray->adds, 1);
    EXPECT_FALSE(f.IsInTray());
    f.EndBtnClick();
}

TEST_F(MainFormTray, MinimisingShowsLevorasIconUntilThePollAndSavesNothing) {
    MainWindow& f = StartOnDesktop();
    f.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsInTray(); }, 1000));
    EXPECT_EQ(tray->tip, QStringLiteral("Levora"));
    EXPECT_FALSE(SavedStartMinimized());
    f.HotKeyTimerTimer();
    EXPECT_TRUE(tray->tip.startsWith(QStringLiteral("Levora (設定１)(")));
    f.EndBtnClick();
    EXPECT_FALSE(tray->shown) << "the icon goes with the program";
}

TEST_F(MainFormTray, AStartMinimisedSettingGoesStraightToTheTrayAndTheTrayExitKeepsItThere) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].StartMinimized = true; });
    MainWindow& f = StartForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsInTray(); }, 1000));
    EXPECT_TRUE(f.IsDisplayActive());
    f.findChild<QAction*>(QStringLiteral("EndPopupMenu"))->trigger();
    EXPECT_TRUE(SavedStartMinimized());
}

TEST_F(MainFormTray, ATickInWhichTheMuteFiredLeavesTheIconForTheNext) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].MuteShortcut = "F2"; });
    MainWindow& f = StartOnDesktop();
    f.close();
    const int modifies = tray->modifies;
    f.HotKeyTimerTimer();
    EXPECT_EQ(tray->modifies, modifies + 1);
    keyboard->Press({0x71});
    f.HotKeyTimerTimer();
    EXPECT_EQ(tray->modifies, modifies + 1);
    f.HotKeyTimerTimer();
    EXPECT_EQ(tray->modifies, modifies + 2);
    f.EndBtnClick();
}

TEST_F(MainFormTray, SwitchingByMenuWhileInTheTrayMarksTheNewSettingStartMinimised) {
    MainWindow& f = StartOnDesktop();
    f.close();
    f.findChild<QAction*>(QStringLiteral("S3Menu"))->trigger();
    EXPECT_EQ(GlobalSettings.CurrentSetting, 2);
    EXPECT_TRUE(SavedStartMinimized());
    f.HotKeyTimerTimer();
    EXPECT_TRUE(tray->tip.startsWith(QStringLiteral("Levora (設定３)(")));
    f.EndBtnClick();
}
