#include "MainWindowFixture.h"
#include "ModalAnswer.h"
#include "app/shortcuts/ShortcutPress.h"

#include <QAction>
#include <QComboBox>
#include <QMessageBox>

using namespace levora;
using namespace levora::testing;

namespace {

class MainFormShortcuts : public MainWindowFixture {
protected:
    // Runs the poll by hand, each tick 100 ms after the last.
    void Ticks(MainWindow& f, int count) {
        for (int i = 0; i < count; ++i) {
            now += 100;
            f.HotKeyTimerTimer();
        }
    }
    Tick now = 50000;
};

} // namespace

TEST(ShortcutPress, OnlyTheShortcutsOwnModifiersAreTested) {
    const struct {
        const char* shortcut;
        std::initializer_list<std::uint16_t> held;
        bool down;
    } cases[] = {
        {"F1", {kVkF1}, true},
        {"F1", {kVkF1, kVkControl, kVkShift, kVkMenu}, true},
        {"Ctrl+F1", {kVkF1}, false},
        {"Ctrl+F1", {kVkF1, kVkControl, kVkShift}, true},
        {"Ctrl+Alt+M", {'M', kVkControl}, false},
        {"Ctrl+Alt+M", {'M', kVkControl, kVkMenu}, true},
        {"Ctrl+Alt+M", {kVkControl, kVkMenu}, false},
    };
    for (const auto& c : cases) {
        auto keyboard = std::make_shared<FakeKeyboard>();
        keyboard->Press(c.held);
        FakeKeyState keys(keyboard);
        EXPECT_EQ(IsShortcutDown(keys, TextToShortcut(c.shortcut)), c.down) << c.shortcut;
    }
}

TEST_F(MainFormShortcuts, AHeldMuteCombinationTogglesOncePerPressAndIsSavedAtOnce) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].MuteShortcut = "Ctrl+Alt+M"; });
    device->muted = false;
    MainWindow& f = StartForm();

    for (const bool expectMuted : {true, false, true}) {
        keyboard->Press({kVkControl, kVkMenu, 'M'});
        Ticks(f, 5); // held for half a second
        EXPECT_EQ(device->muted, expectMuted);
        EXPECT_EQ(f.MuteOn(), expectMuted);
        EXPECT_EQ(Stored().Slots[0].MuteOn, expectMuted) << "written at once";
        keyboard->ReleaseAll();
        Ticks(f, 2);
    }
    f.EndBtnClick();
}

TEST_F(MainFormShortcuts, AHeldSwitchCombinationSwitchesOncePerSecondAndWrapsAfterTheFifth) {
    StoreSettings([](LevoraSettings& s) {
        s.ChangeShortcutStr = "Ctrl+F5";
        s.CurrentSetting = 3;
        s.Slots[3].AiOn = true;
        s.Slots[3].VolumeControlOn = true;
    });
    tick = [this] { return now; };
    MainWindow& f = StartForm();
    for (int i = 0; i < 4; ++i) {
        DeliverBlock(8000);
    }
    const std::uint64_t learned = f.Levelling().AiHistogram().TotalCount();
    ASSERT_GT(learned, 0U);

    keyboard->Press({kVkControl, 0x74});
    std::vector<int32_t> shown;
    for (int i = 0; i < 25; ++i) {
        Ticks(f, 1);
        if (shown.empty() || shown.back() != GlobalSettings.CurrentSetting) {
            shown.push_back(GlobalSettings.CurrentSetting);
        }
    }
    // 2.5 s held: a switch at once, then after 1.1 s and 2.2 s.
    EXPECT_EQ(shown, (std::vector<int32_t>{4, 0, 1}));
    EXPECT_GE(f.Levelling().AiHistogram().TotalCount(), learned)
        << "switching by shortcut keeps what was learned";
    f.EndBtnClick();
}

TEST_F(MainFormShortcuts, WithoutShortcutsNothingToggles) {
    device->muted = false;
    MainWindow& f = StartForm();
    keyboard->Press({kVkControl, kVkMenu, kVkShift, 'M', kVkF1});
    Ticks(f, 20);
    EXPECT_FALSE(device->muted);
    EXPECT_EQ(GlobalSettings.CurrentSetting, 0);
    f.EndBtnClick();
}

TEST_F(MainFormShortcuts, EachSettingHasItsOwnMuteShortcutInTheDialogsList) {
    StoreSettings([](LevoraSettings& s) {
        s.Slots[0].MuteShortcut = "ctrl+alt+m"; // other letter case
        s.Slots[1].MuteShortcut = "Ctrl+D";     // not offered
    });
    MainWindow& f = StartForm();
    EXPECT_EQ(muteShortcutForm.ShortCutCBox->currentText(), QStringLiteral("Ctrl+Alt+M"));

    // The setting item stores the shown slot twice: the second store already
    // writes the empty text, since "Ctrl+D" is not in the list.
    f.findChild<QAction*>(QStringLiteral("S2Menu"))->trigger();
    EXPECT_EQ(GlobalSettings.Slots[0].MuteShortcut, "Ctrl+Alt+M") << "stored in the entry's case";
    EXPECT_EQ(GlobalSettings.Slots[1].MuteShortcut, "");
    keyboard->Press({kVkControl, 'D'});
    Ticks(f, 2);
    EXPECT_FALSE(f.MuteOn()) << "a text not offered gives no key";
    f.EndBtnClick();
}

TEST_F(MainFormShortcuts, UnderWaylandTheUserIsToldOnceThatShortcutsAreLimited) {
    StoreSettings([](LevoraSettings& s) { s.ChangeShortcutStr = "Ctrl+F5"; });
    struct WaylandSession {
        WaylandSession() { qputenv("WAYLAND_DISPLAY", "wayland-0"); }
        ~WaylandSession() { qunsetenv("WAYLAND_DISPLAY"); }
    } wayland;
    int boxes = 0;
    QString caption;
    QString text;
    const auto answer = [&](QWidget* modal) {
        ++boxes;
        caption = modal->windowTitle();
        text = qobject_cast<QMessageBox*>(modal)->text();
        modal->close();
    };
    AnswerNextModal(answer);
    MainWindow& f = StartForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes == 1; }, 2000));
    EXPECT_EQ(caption, QStringLiteral("Levora"));
    EXPECT_TRUE(text.contains(QStringLiteral("X11")));

    f.SetChangeShortcut("Ctrl+F6");
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "told only once";
    f.EndBtnClick();
}
