#include "MainWindowFixture.h"
#include "app/main/PanelColors.h"

#include <QAction>
#include <QMenu>

using namespace levora;
using namespace levora::testing;

namespace {

// Hands the window's listener to the test, which reports the states itself.
class FakeOutputWatch : public OutputWatch {
public:
    explicit FakeOutputWatch(std::shared_ptr<Listener> listener) : listener_(std::move(listener)) {}
    void Start(Listener changed) override { *listener_ = std::move(changed); }

private:
    std::shared_ptr<Listener> listener_;
};

class MainFormOutputs : public MainWindowFixture {
protected:
    MainWindow& Start() {
        MainWindow::Services services = FakeServices();
        services.Outputs = std::make_unique<FakeOutputWatch>(report);
        return StartForm(std::move(services));
    }
    void Report(OutputState state) {
        ASSERT_TRUE(*report);
        (*report)(state);
        QCoreApplication::processEvents();
    }
    static QMenu* Submenu(MainWindow& f, const char* name) {
        return f.findChild<QAction*>(QLatin1String(name))->menu();
    }
    static QAction* ItemTitled(QMenu* menu, const QString& text) {
        for (QAction* item : menu->actions()) {
            if (item->text() == text) {
                return item;
            }
        }
        return nullptr;
    }

    std::shared_ptr<OutputWatch::Listener> report = std::make_shared<OutputWatch::Listener>();
};

} // namespace

// The setting bound to a device is chosen and stored when the device becomes
// the default; other devices, a binding to a device long gone and the same
// device coming back after the server went change nothing.
TEST_F(MainFormOutputs, ADeviceThatBecomesTheDefaultChoosesItsSetting) {
    StoreSettings([](LevoraSettings& s) {
        s.OutputBindings = {{"headset", "Headset", 1}, {"gone", "Gone", 4}};
    });
    MainWindow& f = Start();
    struct Step {
        const char* sink;
        int userChoice; // a setting button pressed after the report; -1: none
        int setting;
    };
    const Step steps[] = {
        {"speakers", -1, 0}, // not bound: the setting of the file stays
        {"headset", -1, 1},  // bound: chosen
        {"speakers", 2, 2},  // not bound: the user's choice stays
        {"", -1, 2},         // the server went away
        {"speakers", -1, 2}, // back on the same device: nothing changes
        {"headset", -1, 1},
        {"headset", 3, 3}, // a report of the same device does not undo the user's choice
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.sink);
        Report({.Sink = step.sink});
        if (step.userChoice >= 0) {
            f.findChild<QAction*>(QStringLiteral("S%1Menu").arg(step.userChoice + 1))->trigger();
        }
        EXPECT_EQ(GlobalSettings.CurrentSetting, step.setting);
        EXPECT_EQ(Stored().CurrentSetting, step.setting);
    }
    EXPECT_EQ(Stored().OutputBindings.size(), 2u); // the device long gone keeps its binding
    f.EndBtnClick();
}

// The check mark of each setting shows and toggles the current device's binding.
TEST_F(MainFormOutputs, TheMenusBindTheCurrentDeviceToASetting) {
    MainWindow& f = Start();
    emit f.GraphMenu()->aboutToShow();
    EXPECT_FALSE(Submenu(f, "GrpOutputSettingMenu")->menuAction()->isEnabled()); // no device yet

    Report({.Sink = "alsa_output.usb", .Description = "USB & Speakers"});
    emit f.TrayMenu()->aboutToShow();
    QMenu* bindings = Submenu(f, "OutputSettingMenu");
    EXPECT_TRUE(bindings->menuAction()->isEnabled());
    EXPECT_TRUE(bindings->title().contains(QStringLiteral("USB && Speakers")));
    ASSERT_EQ(bindings->actions().size(), 5);
    bindings->actions()[1]->trigger();
    EXPECT_EQ(Stored().OutputBindings,
              (std::vector<OutputBinding>{{"alsa_output.usb", "USB & Speakers", 1}}));
    EXPECT_EQ(GlobalSettings.CurrentSetting, 0); // chosen when the device next becomes the default

    emit f.GraphMenu()->aboutToShow();
    bindings = Submenu(f, "GrpOutputSettingMenu");
    EXPECT_TRUE(bindings->actions()[1]->isChecked());
    EXPECT_FALSE(bindings->actions()[0]->isChecked());
    bindings->actions()[1]->trigger(); // unchecked: unbound
    EXPECT_TRUE(Stored().OutputBindings.empty());
    f.EndBtnClick();
}

// A program is put on the list from the menu while it plays; while any of its
// streams plays the target's caption and the tray tip tell that the volume is
// held, and unchecking it in the menu ends the hold.
TEST_F(MainFormOutputs, AProgramLeftAloneHoldsTheVolumeWhileItPlays) {
    MainWindow& f = Start();
    const QColor normal = f.DbLabelWidget()->FontColor();
    Report(
        {.Sink = "speakers", .Streams = {{"Music Player", "player", false}, {"", "game", true}}});
    emit f.GraphMenu()->aboutToShow();
    QMenu* leaveAlone = Submenu(f, "GrpLeaveAloneMenu");
    ASSERT_EQ(leaveAlone->actions().size(), 1); // the paused game is not offered
    leaveAlone->actions()[0]->trigger();
    EXPECT_EQ(Stored().LeftAlonePrograms, std::vector<std::string>{"Music Player"});
    EXPECT_EQ(f.HeldFor(), std::vector<std::string>{"Music Player"});
    EXPECT_EQ(f.DbLabelWidget()->FontColor(), kHeldColor);
    EXPECT_TRUE(f.DbLabelWidget()->toolTip().contains(QStringLiteral("Music Player")));
    f.close(); // to the tray
    f.HotKeyTimerTimer();
    EXPECT_TRUE(tray->tip.contains(QStringLiteral("\n")));
    EXPECT_TRUE(tray->tip.contains(QStringLiteral("Music Player")));

    Report({.Sink = "speakers", .Streams = {{"Music Player", "player", true}}}); // paused
    EXPECT_TRUE(f.HeldFor().empty());
    EXPECT_EQ(f.DbLabelWidget()->FontColor(), normal);
    f.HotKeyTimerTimer();
    EXPECT_FALSE(tray->tip.contains(QStringLiteral("\n")));

    Report({.Sink = "speakers", .Streams = {{"Music Player", "player", false}}});
    EXPECT_FALSE(f.HeldFor().empty());
    emit f.TrayMenu()->aboutToShow();
    QAction* entry = ItemTitled(Submenu(f, "LeaveAloneMenu"), QStringLiteral("Music Player"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isChecked());
    entry->trigger(); // unchecked: off the list
    EXPECT_TRUE(Stored().LeftAlonePrograms.empty());
    EXPECT_TRUE(f.HeldFor().empty());
    f.EndBtnClick();
}
