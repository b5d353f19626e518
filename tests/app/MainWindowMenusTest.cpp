/*
 * Drives the main window's tray and graph menus by triggering their QActions, looked up by object
 * name. The tests check captions and checkmarks after a simulated opening, renaming, dialog
 * commands, shortcuts and the help pages. Modal dialogs are answered through AnswerNextModal,
 * which must be queued before the trigger because the modal blocks until it is answered. Results
 * are checked on the fake device, keyboard and desktop, and through Stored against what the
 * settings store holds.
 */
#include "MainWindowFixture.h"
#include "ModalAnswer.h"
#include "TemporaryFolder.h"
#include "core/shortcuts/ShortcutText.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using namespace levora;
using namespace levora::testing;

namespace {

class MainFormMenus : public MainWindowFixture {
protected:
    // findChild finds an action by its objectName and returns null when none has that name.
    static QAction* Item(MainWindow& f, const char* name) {
        return f.findChild<QAction*>(QLatin1String(name));
    }
    // Emitting aboutToShow runs whatever is connected to it without popping up a real menu, which
    // would block the test.
    static void Open(QMenu* menu) { emit menu->aboutToShow(); }
    static void Rename(MainWindow& f, const QString& text) {
        // The answer is queued before the trigger because the input dialog is modal and the
        // trigger does not return until it is answered.
        AnswerNextModal([text](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr);
            input->setTextValue(text);
            input->accept();
        });
        Item(f, "SettingNameMenu")->trigger();
    }
};

} // namespace

TEST_F(MainFormMenus, CaptionsFollowTheLanguageAtTheNextOpening) {
    MainWindow& f = StartForm();
    Open(f.TrayMenu());
    EXPECT_EQ(f.TrayMenu()->actions().first()->text(), QStringLiteral("Levoraを表示(&D)"));
    EXPECT_EQ(Item(f, "S1Menu")->text(), QStringLiteral("設定１ (&1)"));
    EXPECT_EQ(Item(f, "S5Menu")->text(), QStringLiteral("設定５ (&5)"));
    EXPECT_TRUE(Item(f, "JapanesePopupMenu")->isChecked());

    // The language changes in GlobalSettings at once, but captions already built stay until the
    // menu is opened again.
    Item(f, "EnglishPopupMenu")->trigger();
    EXPECT_EQ(GlobalSettings.Language, 1);
    EXPECT_EQ(Item(f, "DispLevoraMenu")->text(), QStringLiteral("Levoraを表示(&D)"))
        << "the open menu keeps its captions";

    Open(f.TrayMenu());
    EXPECT_EQ(Item(f, "DispLevoraMenu")->text(), QStringLiteral("Levora &Desktop Manager"));
    EXPECT_EQ(Item(f, "S1Menu")->text(), QStringLiteral("Setting1(&1)"));
    EXPECT_EQ(Item(f, "S5Menu")->text(), QStringLiteral("Setting5(&5)"));
    EXPECT_TRUE(Item(f, "EnglishPopupMenu")->isChecked());
    EXPECT_FALSE(Item(f, "JapanesePopupMenu")->isChecked());

    Open(f.GraphMenu());
    EXPECT_EQ(Item(f, "SilentAvgVolMenu")->text(),
              QStringLiteral("The average volume return set at the time of silence"));
    EXPECT_EQ(Item(f, "G2Menu")->text(), QStringLiteral("Setting2(&2)"));
    EXPECT_EQ(Item(f, "PopupEndMenu")->text(), QStringLiteral("E&xit"));
    // Stored is still 0 (Japanese) because switching the language does not write the store.
    EXPECT_EQ(Stored().Language, 0) << "the language is written with the next save";
    f.EndBtnClick();
}

TEST_F(MainFormMenus, MarksShowTheStateAndTheVolumeControlItemStoresAtOnce) {
    // CurrentSetting 1 makes slot 1 the active one, so the marks and the stores below concern
    // Slots[1].
    StoreSettings([](LevoraSettings& s) {
        s.CurrentSetting = 1;
        s.Slots[1].VolumeControlOn = true;
        s.WaveViewType = 1;
    });
    MainWindow& f = StartForm();
    Open(f.GraphMenu());
    EXPECT_TRUE(Item(f, "GrpDoVolumeControlMenu")->isChecked());
    EXPECT_TRUE(Item(f, "G2Menu")->isChecked());
    EXPECT_FALSE(Item(f, "G1Menu")->isChecked());
    EXPECT_TRUE(Item(f, "VolumeAdjustWaveViewMenu")->isChecked());
    EXPECT_FALSE(Item(f, "NormalWaveViewMenu")->isChecked());
    EXPECT_FALSE(Item(f, "GrpTopMostMenu")->isChecked());

    // Unlike the language, this item writes the store at once, as Stored shows.
    Item(f, "DoVolumeControlMenu")->trigger();
    EXPECT_FALSE(f.VolumeControlOn());
    EXPECT_FALSE(Stored().Slots[1].VolumeControlOn);
    Open(f.TrayMenu());
    EXPECT_FALSE(Item(f, "DoVolumeControlMenu")->isChecked());

    device->muted = false;
    Item(f, "GrpMuteMenu")->trigger();
    EXPECT_TRUE(device->muted);
    EXPECT_TRUE(Stored().Slots[1].MuteOn);

    Item(f, "DispLogarithmicVolumeMenu")->trigger();
    EXPECT_TRUE(Stored().LogarithmicVolumeDisp);
    f.EndBtnClick();
}

TEST_F(MainFormMenus, RenamingChangesOnlyTheNameOfTheLanguageInUseAndBlanksChangeNothing) {
    MainWindow& f = StartForm();
    // A name made only of blanks is ignored, so the Japanese default name stays.
    Rename(f, QStringLiteral("  \t "));
    EXPECT_EQ(Stored().Slots[0].NameJa, "設定１");

    GlobalSettings.Language = 1;
    // With Language 1 the rename goes to NameEn, trimmed from "  Night  " to "Night".
    Rename(f, QStringLiteral("  Night  "));
    EXPECT_EQ(Stored().Slots[0].NameEn, "Night");
    EXPECT_EQ(Stored().Slots[0].NameJa, "設定１");
    Open(f.TrayMenu());
    EXPECT_EQ(Item(f, "S1Menu")->text(), QStringLiteral("Night(&1)"));

    // With the window in the tray, one poll of HotKeyTimerTimer refreshes the tip, which then
    // carries the name of the current language.
    f.close(); // to the tray: the tip names the Japanese name
    GlobalSettings.Language = 0;
    Rename(f, QStringLiteral("夜"));
    f.HotKeyTimerTimer();
    EXPECT_TRUE(tray->tip.startsWith(QStringLiteral("Levora (夜)(")));
    f.EndBtnClick();
}

TEST_F(MainFormMenus, DialogCommandsStoreTheSettingAndTheSilenceDialogOnlyOnOk) {
    MainWindow& f = StartForm();
    const struct {
        const char* item;
        bool accept;
        bool stores;
    } cases[] = {
        {"GrpLoudnessSettingMenu", false, true},
        {"ForceVolCtrlMenu", false, true},
        {"VolumeAreaCorrectionSettingMenu", true, true},
        {"SilentAvgVolMenu", false, false},
        {"SilentAvgVolMenu", true, true},
    };
    for (const auto& c : cases) {
        // Each case sets -5 first, so -32, the value the window holds, shows that the command
        // stored the settings; the silence dialog stores only on accept, while the loudness and
        // forced-volume commands store even when cancelled.
        GlobalSettings.Slots[0].MaxAvgVolDb = -5; // not what the window shows
        AnswerNextModal([accept = c.accept](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            accept ? dialog->accept() : dialog->reject();
        });
        Item(f, c.item)->trigger();
        EXPECT_EQ(GlobalSettings.Slots[0].MaxAvgVolDb, c.stores ? -32 : -5) << c.item;
    }
    f.EndBtnClick();
}

TEST_F(MainFormMenus, CancellingTheMuteShortcutDialogKeepsTheNewChoice) {
    MainWindow& f = StartForm();
    EXPECT_EQ(muteShortcutForm.ShortCutCBox->currentIndex(), 0) << "a fresh store: the empty entry";
    // The cancel button is clicked directly, yet the shortcut chosen before it is still stored.
    AnswerNextModal([this](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("ミュートショートカット設定"));
        muteShortcutForm.ShortCutCBox->setCurrentText(QStringLiteral("Ctrl+Alt+M"));
        muteShortcutForm.CancelBtn->click();
    });
    Item(f, "MuteShortcutTrayMenu")->trigger();
    EXPECT_EQ(Stored().Slots[0].MuteShortcut, "Ctrl+Alt+M");
    device->muted = false;
    // kVkControl, kVkMenu and 'M' make up Ctrl+Alt+M; one poll of the timer handler sees them and
    // toggles the mute.
    keyboard->Press({kVkControl, kVkMenu, 'M'});
    f.HotKeyTimerTimer();
    EXPECT_TRUE(device->muted);
    f.EndBtnClick();
}

TEST_F(MainFormMenus, ASwitchShortcutNotOfferedWorksUntilOkRemovesIt) {
    // A fixed tick value means every poll sees the same time.
    tick = [] { return Tick{100000}; };
    StoreSettings([](LevoraSettings& s) {
        s.ChangeShortcutStr = "Ctrl+D";
        s.Language = 1;
    });
    MainWindow& f = StartForm();
    keyboard->Press({kVkControl, 'D'});
    f.HotKeyTimerTimer();
    // One press of the switch shortcut moves from setting 0 to setting 1.
    EXPECT_EQ(GlobalSettings.CurrentSetting, 1);

    AnswerNextModal([this](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Change Setting Shortcut Settin"));
        // Index -1: the stored Ctrl+D is not among the dialog's entries, so pressing OK stores an
        // empty shortcut.
        EXPECT_EQ(changeShortcutSettingForm.ShortCutCBox->currentIndex(), -1);
        changeShortcutSettingForm.OKBtn->click();
    });
    Item(f, "ChangeShortCutPopupMenu")->trigger();
    EXPECT_EQ(Stored().ChangeShortcutStr, "");
    EXPECT_EQ(Stored().CurrentSetting, 1) << "the dialog's save writes the switch too";
    f.EndBtnClick();
}

TEST_F(MainFormMenus, PagesOpenInTheLanguageAndAMissingHandlerIsTold) {
    MainWindow& f = StartForm();
    GlobalSettings.Language = 1;
    Item(f, "LevoraGrpPopupMenu")->trigger();
    ASSERT_EQ(desktop->opened.size(), 1);
    EXPECT_TRUE(desktop->opened[0].contains(QStringLiteral("/en/")));

    // With handled false the opener reports failure, so the window shows a message box while the
    // URL is still recorded in opened.
    desktop->handled = false;
    QString caption;
    QString text;
    AnswerNextModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        text = qobject_cast<QMessageBox*>(modal)->text();
        qobject_cast<QMessageBox*>(modal)->accept();
    });
    Item(f, "LevoraHelpTrayMenu")->trigger();
    EXPECT_EQ(caption, QStringLiteral("Levora"));
    EXPECT_TRUE(text.contains(QStringLiteral("help file")));
    EXPECT_TRUE(desktop->opened.last().endsWith(QStringLiteral("/en/index.html")));
    f.EndBtnClick();
}

TEST_F(MainFormMenus, HelpOpensThePageOfTheLanguageAndTellsWhereAMissingOneBelongs) {
    const TemporaryFolder scratch;
    // This folder is never created; englishOnly gets only an empty en/index.html, so a Japanese
    // request there falls back to English.
    const QString empty = QString::fromStdString(scratch.Path()) + QStringLiteral("/empty");
    const QString englishOnly = QString::fromStdString(scratch.Path()) + QStringLiteral("/en-only");
    QDir().mkpath(englishOnly + QStringLiteral("/en"));
    QFile(englishOnly + QStringLiteral("/en/index.html")).open(QIODevice::WriteOnly);
    const QString built = QStringLiteral(LEVORA_BUILD_DIR "/share/levora/help");
    struct Case {
        const char* name;
        QStringList folders;
        int language;
        const char* item;
        QString page; // what is opened, or what the message names when it is missing
        bool missing;
    };
    const Case cases[] = {
        {"Japanese from the build folder", helpFolders, 0, "LevoraHelpTrayMenu",
         built + QStringLiteral("/ja/index.html"), false},
        {"English from the build folder", helpFolders, 1, "LevoraHelpPopupMenu",
         built + QStringLiteral("/en/index.html"), false},
        {"the first folder that has it",
         {empty, englishOnly, built},
         1,
         "LevoraHelpTrayMenu",
         englishOnly + QStringLiteral("/en/index.html"),
         false},
        {"English when the language has none",
         {empty, englishOnly},
         0,
         "LevoraHelpPopupMenu",
         englishOnly + QStringLiteral("/en/index.html"),
         false},
        {"missing everywhere",
         {empty},
         0,
         "LevoraHelpTrayMenu",
         empty + QStringLiteral("/ja/index.html"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // helpFolders is set before StartForm because FakeServices copies it into the services
        // when the form starts.
        helpFolders = c.folders;
        MainWindow& f = StartForm();
        GlobalSettings.Language = c.language;
        QString text;
        // The answer is queued only when a message is expected; otherwise no modal appears.
        if (c.missing) {
            AnswerNextModal([&text](QWidget* modal) {
                text = qobject_cast<QMessageBox*>(modal)->text();
                qobject_cast<QMessageBox*>(modal)->accept();
            });
        }
        Item(f, c.item)->trigger();
        ASSERT_FALSE(desktop->opened.isEmpty());
        // Even when the page is missing, its file URL is handed to the opener: the page in the
        // first folder for the chosen language.
        EXPECT_EQ(desktop->opened.last(), QUrl::fromLocalFile(c.page).toString());
        EXPECT_EQ(text.contains(c.page), c.missing) << text.toStdString();
        f.EndBtnClick();
    }
}
