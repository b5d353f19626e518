// The control panel's clicks, through the real widgets of the main window.
#include "MainWindowFixture.h"

#include "app/controls/CircleMark.h"

#include <QMenu>
#include <QSignalSpy>

using namespace levora;
using namespace levora::testing;

namespace {
// Label and Click look widgets up by object name in the fixture's form, so they work only after
// StartForm.
class MainFormPanel : public MainWindowFixture {
protected:
    BlendedLabel* Label(const char* name) { return form->findChild<BlendedLabel*>(QLatin1String(name)); }
    void Click(const char* name) {
        QWidget* control = form->findChild<QWidget*>(QLatin1String(name));
        // ASSERT_NE in a void helper returns only from Click, not from the test; the streamed name
        // tells which control was missing.
        ASSERT_NE(control, nullptr) << name;
        QTest::mouseClick(control, Qt::LeftButton);
    }
};
} // namespace

// Speeds are stored as 64 - down and 512 - up, so the stored 60 and 480 start at 4 and 32. The
// rows accumulate: the second DownSpeedDownLabel click stays at 1, the bottom of the table. The up
// table goes 1, 32, 64. The bar count follows the table position: 1 shows none, 4 or 32 one bar, 8
// or 64 two.
TEST_F(MainFormPanel, SpeedButtonsStepThroughTheirTableAndAreStored) {
    StoreSettings([](LevoraSettings& s) {
        s.Slots[0].DownSpeed = 64 - 4;
        s.Slots[0].UpSpeed = 512 - 32;
    });
    MainWindow& f = StartForm();
    struct Step {
        const char* button;
        int32_t down, up;
        const char *downBar, *upBar;
    };
    const Step steps[] = {
        {"DownSpeedDownLabel", 1, 32, "", "|"}, {"DownSpeedDownLabel", 1, 32, "", "|"},
        {"DownSpeedUpLabel", 4, 32, "|", "|"},  {"DownSpeedUpLabel", 8, 32, "||", "|"},
        {"UpSpeedDownLabel", 8, 1, "||", ""},   {"UpSpeedUpLabel", 8, 32, "||", "|"},
        {"UpSpeedUpLabel", 8, 64, "||", "||"},
    };
    for (const Step& step : steps) {
        Click(step.button);
        EXPECT_EQ(f.DownSpeed(), step.down) << step.button;
        EXPECT_EQ(f.UpSpeed(), step.up) << step.button;
        EXPECT_EQ(Label("DownSpeedLabel")->Caption(), QLatin1String(step.downBar)) << step.button;
        EXPECT_EQ(Label("UpSpeedLabel")->Caption(), QLatin1String(step.upBar)) << step.button;
        const LevoraSettings stored = Stored();
        EXPECT_EQ(stored.Slots[0].DownSpeed, 64 - step.down) << step.button;
        EXPECT_EQ(stored.Slots[0].UpSpeed, 512 - step.up) << step.button;
    }
}

// The window takes its start volume from the device level, so each case presets the level, starts
// a new window and destroys it at the end. The rows clamp at 65535 on top and at 1 below, where
// the trailing comments give what was asked for before clamping; 65535 shows 16 bars, 53248 shows
// 14 and 1 shows 1.
TEST_F(MainFormPanel, VolumeButtonsStepAndStayInsideTheDeviceRange) {
    struct Case {
        int32_t start;
        const char* button;
        int32_t volume;
        int bars;
    };
    const Case cases[] = {
        {61440, "VolumeUpLabel", 65535, 16},   {65535, "VolumeUpLabel", 65535, 16},
        {61439, "VolumeDownLabel", 53248, 14}, {4095, "VolumeDownLabel", 1, 1}, // asks for 0
        {1, "VolumeDownLabel", 1, 1},                                           // asks for -4096
    };
    for (const Case& c : cases) {
        // The level is a fraction of 65535, so 61440 becomes 0.9375.
        device->level = c.start / 65535.0;
        MainWindow& f = StartForm();
        ASSERT_EQ(f.Levelling().CurrentVolume(), c.start);
        Click(c.button);
        EXPECT_EQ(f.Levelling().CurrentVolume(), c.volume) << c.start << " " << c.button;
        // Converted back to the 0..65535 scale, the device level must match within half a unit,
        // which allows for the round trip through double.
        EXPECT_NEAR(device->level * 65535, c.volume, 0.5) << c.start;
        EXPECT_EQ(f.VolumeLabelWidget()->Caption(), QString(c.bars, QLatin1Char('|'))) << c.start;
        form.reset();
    }
}

// The target starts at the stored -1 dB and moves by one per click. The plus button goes past 0 to
// 1, so no upper bound stops it. The caption is the number with dB right after it, as in "-2dB".
TEST_F(MainFormPanel, TargetMovesByOneWithoutBoundAndIsStored) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].MaxAvgVolDb = -1; });
    MainWindow& f = StartForm();
    const std::pair<const char*, int32_t> steps[] = {{"dBPlusLabel", 0},
                                                     {"dBPlusLabel", 1},
                                                     {"dBMinusLabel", 0},
                                                     {"dBMinusLabel", -1},
                                                     {"dBMinusLabel", -2}};
    for (const auto& [button, target] : steps) {
        Click(button);
        EXPECT_EQ(f.TargetLevelDb(), target);
        EXPECT_EQ(f.DbLabelWidget()->Caption(), QStringLiteral("%1dB").arg(target));
    }
    EXPECT_EQ(Stored().Slots[0].MaxAvgVolDb, -2);
    // The lit button gets its own colour back.
    EXPECT_EQ(Label("dBPlusLabel")->Color(), QColor(0, 0, 128));
}

// The click turns volume control off in the window at once, but both GlobalSettings and the stored
// slot still say on.
TEST_F(MainFormPanel, VolumeControlMarkActsAtOnceButIsStoredOnlyByTheNextStoringAction) {
    MainWindow& f = StartForm();
    ASSERT_TRUE(f.VolumeControlOn());
    Click("VolumeControlLabel");
    EXPECT_FALSE(f.VolumeControlOn());
    EXPECT_EQ(Label("VolumeControlLabel")->Caption(), QString());
    EXPECT_TRUE(GlobalSettings.Slots[0].VolumeControlOn);
    EXPECT_TRUE(Stored().Slots[0].VolumeControlOn);

    // After the exit the stored slot still says on, which shows the exit stored nothing.
    f.EndBtnClick(); // the graph menu's exit stores no slot
    GlobalSettings = {};
    EXPECT_TRUE(Stored().Slots[0].VolumeControlOn);

    MainWindow& again = StartForm();
    Click("VolumeControlLabel");
    // Storing the slot through the mute click also carries the unstored volume-control off into
    // it.
    Click("MuteChkabel"); // a storing action
    EXPECT_FALSE(again.VolumeControlOn());
    EXPECT_FALSE(Stored().Slots[0].VolumeControlOn);
}

// Both controls drive the same device mute: the breaker marker unmutes what the mute mark muted. A
// muted mark shows "X" in blue, and each change reaches the stored slot.
TEST_F(MainFormPanel, MuteMarkAndBreakerMarkerToggleTheSystemMuteAndStoreIt) {
    device->muted = false;
    MainWindow& f = StartForm();
    Click("MuteChkabel");
    EXPECT_TRUE(device->muted);
    EXPECT_TRUE(f.MuteOn());
    EXPECT_EQ(Label("MuteChkabel")->Caption(), QStringLiteral("X"));
    EXPECT_EQ(Label("MuteChkabel")->Color(), QColor(0, 0, 255));
    EXPECT_TRUE(Stored().Slots[0].MuteOn);
    Click("BreakerStatusLabel");
    EXPECT_FALSE(device->muted);
    EXPECT_FALSE(Stored().Slots[0].MuteOn);
}

// V03 is slot index 2. Slot 0's target started at -32, so the plus click makes it -31, and that
// value is kept in slot 0 across the switch.
TEST_F(MainFormPanel, SettingButtonShowsTheSlotAppliesItsMuteAndStoresTheSwitch) {
    StoreSettings([](LevoraSettings& s) {
        s.Slots[2].MuteOn = true;
        s.Slots[2].MaxAvgVolDb = -20;
    });
    device->muted = false;
    MainWindow& f = StartForm();
    Click("dBPlusLabel"); // slot 1 now -31
    Click("V03");
    EXPECT_TRUE(device->muted);
    EXPECT_EQ(f.TargetLevelDb(), -20);
    // Only the shown setting's button is lit, blue and fully opaque; the other four are navy at
    // half alpha (128).
    for (int i = 0; i < 5; ++i) {
        const BlendedLabel* button = Label(QStringLiteral("V0%1").arg(i + 1).toLatin1().constData());
        EXPECT_EQ(button->Color(), i == 2 ? QColor(0, 0, 255) : QColor(0, 0, 128)) << i;
        EXPECT_EQ(button->AlphaBlendValue(), i == 2 ? 255 : 128) << i;
    }
    const LevoraSettings stored = Stored();
    EXPECT_EQ(stored.CurrentSetting, 2);
    EXPECT_EQ(stored.Slots[0].MaxAvgVolDb, -31);
    EXPECT_EQ(stored.Slots[2].MaxAvgVolDb, -20);
}

TEST_F(MainFormPanel, LearningIsClearedBySettingButtonsAndTheAiButtonButNotByTheVolumeControlMark) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].AiOn = true; });
    MainWindow& f = StartForm();
    // Waits up to a second for the display to become active before any blocks are delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsDisplayActive(); }, 1000));
    // learn delivers three blocks at 3000 and requires the AI histogram to count something; the
    // ASSERT inside the lambda returns from the lambda only.
    const auto learn = [&] {
        for (int i = 0; i < 3; ++i) {
            DeliverBlock(3000);
        }
        ASSERT_GT(f.Levelling().AiHistogram().TotalCount(), 0u);
    };
    learn();
    const uint64_t counted = f.Levelling().AiHistogram().TotalCount();
    // Switching volume control off and on again leaves the count unchanged.
    Click("VolumeControlLabel");
    Click("VolumeControlLabel");
    EXPECT_EQ(f.Levelling().AiHistogram().TotalCount(), counted);
    // Clicking the setting already shown still clears the histogram, while AiOn stays stored.
    Click("V01"); // the setting already shown
    EXPECT_EQ(f.Levelling().AiHistogram().TotalCount(), 0u);
    EXPECT_TRUE(Stored().Slots[0].AiOn);

    learn();
    QTest::mouseClick(form->findChild<CircleMark*>(QStringLiteral("AIBtn")),
                      Qt::RightButton); // does nothing
    EXPECT_TRUE(GlobalSettings.Slots[0].AiOn);
    EXPECT_GT(f.Levelling().AiHistogram().TotalCount(), 0u);
    // The AI label turns AI off, stores that and clears the learning, and both label and mark turn
    // idle cyan. A left click on the mark then turns AI back on, shown red.
    Click("AILbl");
    EXPECT_FALSE(Stored().Slots[0].AiOn);
    EXPECT_EQ(f.Levelling().AiHistogram().TotalCount(), 0u);
    EXPECT_EQ(Label("AILbl")->FontColor(), QColor(0, 227, 227));
    EXPECT_EQ(form->findChild<CircleMark*>(QStringLiteral("AIBtn"))->BrushColor(), QColor(0, 227, 227));
    Click("AIBtn");
    EXPECT_EQ(Label("AILbl")->FontColor(), QColor(255, 60, 60));
}

// The border is read at the grabbed label's corner pixel: teal when idle, green while the pointer
// is over it. The Enter and Leave events are sent straight to the label.
TEST_F(MainFormPanel, ButtonsLightTheirBorderWhileTheMouseIsOverThem) {
    StartForm();
    BlendedLabel* button = Label("VolumeUpLabel");
    const auto corner = [&] { return button->grab().toImage().pixelColor(0, 0); };
    EXPECT_EQ(corner(), QColor(0, 128, 128));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(corner(), QColor(0, 255, 64));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(corner(), QColor(0, 128, 128));
}

TEST_F(MainFormPanel, RightPressOnAGraphOpensTheGraphMenuButNotOnACaption) {
    StartForm();
    auto* menu = form->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    menu->addAction(QStringLiteral("item")); // the menus fill it
    QSignalSpy opened(menu, &QMenu::aboutToShow);
    QTest::mousePress(form->findChild<QWidget*>(QStringLiteral("AALabel10")), Qt::RightButton);
    QTest::mousePress(form->findChild<QWidget*>(QStringLiteral("VolumeUpLabel")), Qt::RightButton);
    // Right presses on the graph caption AALabel10 and on a button do not show the menu; only the
    // spectrum box does.
    EXPECT_EQ(opened.count(), 0);
    QTest::mousePress(form->findChild<QWidget*>(QStringLiteral("SpectrumPaintBox")),
                      Qt::RightButton);
    EXPECT_EQ(opened.count(), 1);
    // Hiding the popup keeps it from staying open past the test.
    menu->hide();
}

// The queued EndSession runs from the event loop during the switch to slot 3. The end must wait
// for that switch: CurrentSetting 2 is stored, and the device ends unmuted, as it was found at
// start.
TEST_F(MainFormPanel, AnEndAskedForWhileASettingIsShownWaitsUntilItIsShown) {
    StoreSettings([](LevoraSettings& s) { s.Slots[2].MuteOn = true; });
    device->muted = false;
    MainWindow& f = StartForm();
    // Runs while the setting buttons are redrawn, before slot 3's mute is applied.
    QMetaObject::invokeMethod(
        &f, [&f] { f.EndSession(); }, Qt::QueuedConnection);
    Click("V03");
    // Waits up to a second for the window to hide, which marks the end as done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 1000));
    EXPECT_FALSE(device->muted); // the mute found at start is given back last
    EXPECT_EQ(Stored().CurrentSetting, 2);
}
