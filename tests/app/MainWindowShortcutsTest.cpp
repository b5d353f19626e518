/*
 * Tests the main window's shortcuts. Without a Wayland session, HotKeyTimerTimer polls a fake
 * keyboard; Ticks drives that poll by hand and can also advance a fake clock. It toggles the mute
 * or switches the setting. Under WaylandSession the window instead asks the desktop shortcut
 * service to bind "mute" and "switch-setting", then acts on that service's Activated and
 * Deactivated events and stops reading the keyboard. A press toggles the mute once however long it
 * is held. A held switch repeats only after more than a second. A missing service or a refusal is
 * told once, in a message box.
 */
#include "MainWindowFixture.h"
#include "ModalAnswer.h"
#include "app/shortcuts/DesktopShortcutTexts.h"
#include "app/shortcuts/ShortcutPress.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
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

// Modifiers the shortcut does not name are ignored: F1 counts with Ctrl, Shift and Alt (kVkMenu)
// held as well. Every modifier the shortcut does name must be held, and so must its main key;
// Ctrl+Alt+M without M is not down.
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
        // Each case gets a fresh keyboard, so no key held in one case carries into the next.
        auto keyboard = std::make_shared<FakeKeyboard>();
        keyboard->Press(c.held);
        FakeKeyState keys(keyboard);
        EXPECT_EQ(IsShortcutDown(keys, TextToShortcut(c.shortcut)), c.down) << c.shortcut;
    }
}

// Each half-second hold toggles the mute once. The two released ticks after it let the next hold
// count as a new press. The stored MuteOn follows every toggle.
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

// Slot 3 starts with AI and volume control on, and four blocks give it something learned before
// the switch shortcut is held.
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

    // shown collects each new CurrentSetting seen after a tick. The starting 3 never appears,
    // because the first tick already switches to 4, and from there 4 wraps to 0.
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

// No shortcut is stored, so holding every modifier together with M and F1 for two seconds changes
// neither the mute nor the setting.
TEST_F(MainFormShortcuts, WithoutShortcutsNothingToggles) {
    device->muted = false;
    MainWindow& f = StartForm();
    keyboard->Press({kVkControl, kVkMenu, kVkShift, 'M', kVkF1});
    Ticks(f, 20);
    EXPECT_FALSE(device->muted);
    EXPECT_EQ(GlobalSettings.CurrentSetting, 0);
    f.EndBtnClick();
}

// The key poll wakes the program ten times a second: only while there is a
// shortcut to look for, in any setting that has one, and never once capture stops.
TEST_F(MainFormShortcuts, TheKeyPollRunsOnlyWhileAShortcutIsSet) {
    StoreSettings([](LevoraSettings& s) { s.Slots[1].MuteShortcut = "F2"; });
    MainWindow& f = StartForm();
    // Only slot 1 has a shortcut and slot 0 is shown, so no poll runs yet.
    EXPECT_FALSE(f.IsPollingShortcuts());
    f.findChild<QAction*>(QStringLiteral("S2Menu"))->trigger();
    EXPECT_TRUE(f.IsPollingShortcuts()) << "the second setting's mute shortcut";
    f.findChild<QAction*>(QStringLiteral("S1Menu"))->trigger();
    EXPECT_FALSE(f.IsPollingShortcuts());
    f.SetChangeShortcut("Ctrl+F5");
    EXPECT_TRUE(f.IsPollingShortcuts()) << "the switch shortcut holds for every setting";
    // The capture restart must turn the poll back on while the switch shortcut is still set.
    f.GrpRestartDeviceMenuClick();
    EXPECT_TRUE(f.IsPollingShortcuts()) << "again after a capture restart";
    f.SetChangeShortcut("");
    EXPECT_FALSE(f.IsPollingShortcuts());
    f.EndBtnClick();
}

// A stored mute shortcut is matched against the dialog's list without regard to letter case and
// taken in the list's spelling. A text not in the list ends up empty once stored.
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
    // Slot 1's text is empty after the store, so holding Ctrl+D for two ticks does not mute.
    keyboard->Press({kVkControl, 'D'});
    Ticks(f, 2);
    EXPECT_FALSE(f.MuteOn()) << "a text not offered gives no key";
    f.EndBtnClick();
}

// Under Wayland with no desktop service, a single box titled Levora and mentioning X11 tells the
// user once; changing the switch shortcut later brings no second box.
TEST_F(MainFormShortcuts,
       UnderWaylandWithoutADesktopServiceTheUserIsToldOnceThatShortcutsAreLimited) {
    StoreSettings([](LevoraSettings& s) { s.ChangeShortcutStr = "Ctrl+F5"; });
    shortcutService->available = false;
    const WaylandSession wayland;
    int boxes = 0;
    QString caption;
    QString text;
    // Counts the boxes, copies the title and text, and closes the box so that start-up goes on.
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

namespace {

// Under Wayland the desktop's global shortcuts service binds the shortcuts.
class DesktopShortcutsTest : public MainFormShortcuts {
protected:
    // Starts the window and lets it ask the desktop.
    MainWindow& StartAndAsk() {
        // The short wait lets the window's request reach the desktop service before the test looks
        // at binds.
        MainWindow& f = StartForm();
        QTest::qWait(20);
        return f;
    }
    // The pairs asked for in the last Bind: (id, preferred trigger).
    std::vector<std::pair<std::string, std::string>> LastAsked() const {
        std::vector<std::pair<std::string, std::string>> asked;
        // Only the last Bind call is read, and each request in it must carry a description.
        for (const ShortcutRequest& request : shortcutService->binds.back()) {
            EXPECT_FALSE(request.Description.empty()) << request.Id;
            asked.emplace_back(request.Id, request.PreferredTrigger);
        }
        return asked;
    }
    // Activation and deactivation are sent back to back, with no poll tick between them.
    void Tap(const std::string& id) {
        shortcutService->events.Activated(id);
        shortcutService->events.Deactivated(id);
    }
    // What the dialog says under its buttons while it is shown, or nullopt when it says nothing.
    std::optional<QString> BindingLine(ShortcutChoiceDialog& dialog, void (MainWindow::*open)()) {
        // The label is read only while it is visible, so nullopt means the dialog showed no
        // binding line. The dialog is opened through a member pointer on form and closed from
        // inside the modal handler.
        std::optional<QString> line;
        AnswerNextModal([&](QWidget* modal) {
            if (dialog.DesktopBindingLbl->isVisible()) {
                line = dialog.DesktopBindingLbl->text();
            }
            modal->close();
        });
        (form.get()->*open)();
        return line;
    }
    static QString Text(const char* id) { return Localized(TextById(DesktopShortcutTexts, id)); }

    // Held by the fixture for its whole life, so every test of this class runs under Wayland.
    const WaylandSession wayland;
};

using Asked = std::vector<std::pair<std::string, std::string>>;

} // namespace

// Triggers are sent in the service's own form: "Ctrl+Alt+M" becomes "CTRL+ALT+m" and
// "Shift+Ctrl+F5" becomes "CTRL+SHIFT+F5". Switching to slot 1, whose mute shortcut is the same,
// asks nothing. Slot 2's F9 asks again, and clearing the switch shortcut leaves only the mute.
TEST_F(DesktopShortcutsTest, BothAreAskedForAtOnceAtStartAndAgainWhenOneChanges) {
    StoreSettings([](LevoraSettings& s) {
        s.Slots[0].MuteShortcut = "Ctrl+Alt+M";
        s.Slots[1].MuteShortcut = "Ctrl+Alt+M";
        s.Slots[2].MuteShortcut = "F9";
        s.ChangeShortcutStr = "Shift+Ctrl+F5";
    });
    MainWindow& f = StartAndAsk();
    ASSERT_EQ(shortcutService->binds.size(), 1U);
    EXPECT_EQ(LastAsked(), (Asked{{"mute", "CTRL+ALT+m"}, {"switch-setting", "CTRL+SHIFT+F5"}}));

    f.findChild<QAction*>(QStringLiteral("S2Menu"))->trigger();
    QTest::qWait(20);
    EXPECT_EQ(shortcutService->binds.size(), 1U) << "the same shortcuts are not asked for again";
    f.findChild<QAction*>(QStringLiteral("S3Menu"))->trigger();
    QTest::qWait(20);
    ASSERT_EQ(shortcutService->binds.size(), 2U);
    EXPECT_EQ(LastAsked(), (Asked{{"mute", "F9"}, {"switch-setting", "CTRL+SHIFT+F5"}}));
    f.SetChangeShortcut("");
    QTest::qWait(20);
    ASSERT_EQ(shortcutService->binds.size(), 3U);
    EXPECT_EQ(LastAsked(), (Asked{{"mute", "F9"}}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no notice while the desktop binds";
    f.EndBtnClick();
}

// Once the desktop reports the binding, the keyboard is no longer read. An activation held over
// five ticks toggles once, and a tap that falls between two ticks still toggles back.
TEST_F(DesktopShortcutsTest, TheMuteTogglesOncePerPressEvenATapBetweenTwoTicks) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].MuteShortcut = "Ctrl+Alt+M"; });
    device->muted = false;
    MainWindow& f = StartAndAsk();
    shortcutService->events.Bound({{"mute", "Ctrl+Alt+M"}});

    keyboard->Press({kVkControl, kVkMenu, 'M'});
    Ticks(f, 3);
    EXPECT_FALSE(device->muted) << "the keyboard is not read once the desktop binds";
    keyboard->ReleaseAll();

    shortcutService->events.Activated("mute");
    Ticks(f, 5); // held for half a second
    EXPECT_TRUE(device->muted);
    EXPECT_TRUE(Stored().Slots[0].MuteOn) << "written at once";
    shortcutService->events.Deactivated("mute");
    Ticks(f, 1);
    Tap("mute"); // pressed and released before the next tick
    Ticks(f, 2);
    EXPECT_FALSE(device->muted);
    f.EndBtnClick();
}

// The tap switches 0 to 1, and the tap 0.4 s later is ignored. The activation at 1.1 s switches to
// 2 at once, and holding it over 1.2 s gives one more switch, to 3. After the release, twelve
// ticks change nothing.
TEST_F(DesktopShortcutsTest, TheSwitchWaitsASecondBetweenTwoSwitchesAndRepeatsWhileHeld) {
    StoreSettings([](LevoraSettings& s) { s.ChangeShortcutStr = "Ctrl+F5"; });
    tick = [this] { return now; };
    MainWindow& f = StartAndAsk();
    shortcutService->events.Bound({{"switch-setting", "Ctrl+F5"}});
    std::vector<int32_t> shown{GlobalSettings.CurrentSetting};
    const auto ticks = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Ticks(f, 1);
            if (shown.back() != GlobalSettings.CurrentSetting) {
                shown.push_back(GlobalSettings.CurrentSetting);
            }
        }
    };
    Tap("switch-setting");
    ticks(4);
    Tap("switch-setting"); // 0.4 s after the switch: too soon
    ticks(7);
    shortcutService->events.Activated("switch-setting"); // 1.1 s after it, then held
    ticks(12);
    shortcutService->events.Deactivated("switch-setting");
    ticks(12);
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3}));
    f.EndBtnClick();
}

// After the refusal, a single box carries the Refused text and the mute dialog's line says
// NotBound. The keyboard poll still works. Asking again for F6 and being refused again shows no
// second box.
TEST_F(DesktopShortcutsTest, ARefusalIsToldOnceAndTheKeyPollCarriesOn) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].MuteShortcut = "Ctrl+Alt+M"; });
    device->muted = false;
    int boxes = 0;
    QString text;
    AnswerNextModal([&](QWidget* modal) {
        ++boxes;
        text = qobject_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    MainWindow& f = StartAndAsk();
    shortcutService->events.Refused();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes == 1; }, 2000));
    EXPECT_EQ(text, Text("Refused"));
    EXPECT_EQ(BindingLine(muteShortcutForm, &MainWindow::MuteShortcutTrayMenuClick),
              Text("NotBound"));

    // While Levora has the focus its own keys still reach the poll.
    keyboard->Press({kVkControl, kVkMenu, 'M'});
    Ticks(f, 2);
    EXPECT_TRUE(device->muted);
    keyboard->ReleaseAll();

    f.SetChangeShortcut("F6");
    QTest::qWait(20);
    ASSERT_EQ(shortcutService->binds.size(), 2U) << "asked again for the new shortcut";
    shortcutService->events.Refused();
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "told only once";
    f.EndBtnClick();
}

// Before the desktop answers, the switch dialog says Asking. Bound names only the mute, with a key
// of its own, so the mute dialog shows that key and the switch dialog says NotBound.
TEST_F(DesktopShortcutsTest, TheDialogsShowWhatTheDesktopBound) {
    StoreSettings([](LevoraSettings& s) {
        s.Slots[0].MuteShortcut = "Ctrl+Alt+M";
        s.ChangeShortcutStr = "Ctrl+F5";
    });
    StartAndAsk();
    EXPECT_EQ(BindingLine(changeShortcutSettingForm, &MainWindow::ChangeShortCutMenuClick),
              Text("Asking"));
    // The desktop chose another key for the mute and left the switch out.
    shortcutService->events.Bound({{"mute", "Ctrl+Alt+N"}});
    EXPECT_EQ(BindingLine(muteShortcutForm, &MainWindow::MuteShortcutTrayMenuClick),
              Text("Bound").arg(QStringLiteral("Ctrl+Alt+N")));
    EXPECT_EQ(BindingLine(changeShortcutSettingForm, &MainWindow::ChangeShortCutMenuClick),
              Text("NotBound"));
    form->EndBtnClick();
}

// Without a Wayland session nothing is sent to the service, and the mute dialog keeps its binding
// line hidden.
TEST_F(MainFormShortcuts, UnderX11TheDesktopIsNotAskedAndTheDialogsSayNothingOfIt) {
    StoreSettings([](LevoraSettings& s) { s.Slots[0].MuteShortcut = "Ctrl+Alt+M"; });
    MainWindow& f = StartForm();
    QTest::qWait(20);
    EXPECT_TRUE(shortcutService->binds.empty());
    bool lineShown = true;
    AnswerNextModal([&](QWidget* modal) {
        lineShown = muteShortcutForm.DesktopBindingLbl->isVisible();
        modal->close();
    });
    f.MuteShortcutTrayMenuClick();
    EXPECT_FALSE(lineShown);
    f.EndBtnClick();
}
