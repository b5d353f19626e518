// The tray menu and the graph menu: built once, captioned and marked each time they open.
#include "app/main/MainWindow.h"

#include "app/dialogs/SwitchShortcutDialog.h"
#include "app/dialogs/ForcedVolumeDialog.h"
#include "app/dialogs/LoudnessDialog.h"
#include "app/dialogs/MuteShortcutDialog.h"
#include "app/dialogs/SilentTimeDialog.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/VolumeRangeDialog.h"
#include "app/common/MessageBox.h"
#include "app/menus/MenuTexts.h"
#include "app/shortcuts/DesktopShortcuts.h"
#include "app/texts/Translations.h"
#include "app/common/SupportPages.h"
#include "core/settings/SettingsModel.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

namespace levora {

namespace {
using Handler = void (MainWindow::*)();

// Builds a setting item's object name from a prefix and a zero-based index: "S" with 0 gives
// "S1Menu", "G" with 4 gives "G5Menu". CreateMenus names the items with it and ShowSettingItems
// finds them by the same name, so both must pass the same prefix.
QString SettingItemName(const char* prefix, size_t index) {
    return QStringLiteral("%1%2Menu").arg(QLatin1String(prefix)).arg(index + 1);
}

// Takes the language submenu's own action and checks the items whose data, the language value
// stored at creation, equals ChosenLanguage().Value, unchecking all others; a language change made
// elsewhere therefore shows at the next opening.
void MarkChosenLanguage(const QAction* languageMenu) {
    for (QAction* item : languageMenu->menu()->actions()) {
        item->setChecked(item->data().toInt() == ChosenLanguage().Value);
    }
}
} // namespace

// Stores the dialogs and wires the callbacks each one is given here; a null dialog pointer only
// skips its wiring.
void MainWindow::SetDialogs(const Dialogs& dialogs) {
    Dialogs_ = dialogs;
    // Each shortcut dialog gets a function that asks Desktop for the binding text at the moment it
    // is called, not once now, and gives an empty text while Desktop is null.
    const auto desktopBinding = [this](DesktopShortcuts::Id id) {
        return [this, id] { return Desktop ? Desktop->BindingText(id) : QString(); };
    };
    if (Dialogs_.MuteShortcut != nullptr) {
        Dialogs_.MuteShortcut->UpdateMuteShortcut = [this] { UpdateMuteShortcut(); };
        Dialogs_.MuteShortcut->DesktopBinding = desktopBinding(DesktopShortcuts::Id::Mute);
    }
    if (Dialogs_.SwitchShortcut != nullptr) {
        Dialogs_.SwitchShortcut->SetChangeShortcut = [this](const std::string& text) {
            SetChangeShortcut(text);
        };
        Dialogs_.SwitchShortcut->DesktopBinding = desktopBinding(DesktopShortcuts::Id::Switch);
    }
    // The About box's links open through the same desktop handler as the menus' pages.
    if (Dialogs_.About != nullptr) {
        Dialogs_.About->SetUrlOpener(
            [this](const QUrl& url) { return Services_.Opener->Open(url); });
    }
}

// Builds both pop-up menus once. Every item starts without text and is found later by object name
// through MenuItem; captions and check marks are filled in each time a menu opens. The two menus
// use different names, such as "MuteMenu" and "GrpMuteMenu", because findChild returns the first
// match and a repeated name would hide one menu's item.
void MainWindow::CreateMenus() {
    const auto addItem = [this](QMenu* menu, const char* name, Handler handler,
                                bool checkable = false) {
        QAction* item = menu->addAction(QString());
        item->setObjectName(QLatin1String(name));
        // A checkable item flips its own mark when clicked, and the menu's aboutToShow handler
        // resets it from the window's state at the next opening.
        item->setCheckable(checkable);
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    const auto addSubmenu = [](QMenu* menu, const char* name) {
        QMenu* submenu = menu->addMenu(QString());
        // A submenu is named through its menuAction, the action MenuItem finds; that action's
        // menu() gives the submenu back.
        submenu->menuAction()->setObjectName(QLatin1String(name));
        return submenu;
    };
    const auto addSourceItems = [this](QMenu* submenu, QAction* stereoMixer,
                                       const char* stereoMixerName, QAction* loopBack,
                                       const char* loopBackName) {
        // The source actions already exist as members (StereoMixerMenu and LoopBackMenu, or their
        // Grp pair) and are only named and added here; either submenu runs
        // GrpSoundSourceTypeMenuClick whenever it is about to show.
        stereoMixer->setObjectName(QLatin1String(stereoMixerName));
        loopBack->setObjectName(QLatin1String(loopBackName));
        submenu->addAction(stereoMixer);
        submenu->addAction(loopBack);
        connect(submenu, &QMenu::aboutToShow, this, &MainWindow::GrpSoundSourceTypeMenuClick);
    };
    const auto addSettingItems = [this](QMenu* menu, const char* prefix) {
        // The handlers are matched to the items by position, and only five are listed, so
        // SettingLabels must have no more than five entries.
        const Handler settingClicks[] = {&MainWindow::S1MenuClick, &MainWindow::S2MenuClick,
                                         &MainWindow::S3MenuClick, &MainWindow::S4MenuClick,
                                         &MainWindow::S5MenuClick};
        for (size_t i = 0; i < SettingLabels.size(); ++i) {
            QAction* item = menu->addAction(QString());
            item->setObjectName(SettingItemName(prefix, i));
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, settingClicks[i]);
        }
    };
    // One item per language found, each in its own language; Japanese and
    // English keep the names they always had.
    const auto addLanguageItems = [&](QMenu* menu, const char* name, const char* japanese,
                                      const char* english) {
        QMenu* languages = addSubmenu(menu, name);
        for (const LanguageChoice& language : AvailableLanguages()) {
            QAction* item = languages->addAction(language.Caption);
            // Any other language gets the submenu's name, an underscore and its code, so an entry
            // with code "fr" under "LanguageL1" is named "LanguageL1_fr".
            item->setObjectName(language.Code == u"ja" ? QLatin1String(japanese)
                                : language.Code == u"en"
                                    ? QLatin1String(english)
                                    : QLatin1String(name) + u'_' + language.Code);
            item->setCheckable(true);
            // The language value is stored as the item's data for MarkChosenLanguage and is
            // captured by value for the click.
            item->setData(language.Value);
            connect(item, &QAction::triggered, this,
                    [value = language.Value] { ChooseLanguage(value); });
        }
    };

    // The tray menu is created as a child of the window, so findChild reaches its items.
    PopupMenu = new QMenu(this);
    connect(PopupMenu, &QMenu::aboutToShow, this, &MainWindow::PopupMenuPopup);
    QMenu* tray = PopupMenu;
    addItem(tray, "DispLevoraMenu", &MainWindow::DispLevoraMenuClick);
    tray->addSeparator();
    addSourceItems(addSubmenu(tray, "SoundSourceTypeMenu"), StereoMixerMenu, "StereoMixerMenu",
                   LoopBackMenu, "LoopBackMenu");
    tray->addSeparator();
    addItem(tray, "RestartDeviceMenu", &MainWindow::GrpRestartDeviceMenuClick);
    tray->addSeparator();
    addItem(tray, "DoVolumeControlMenu", &MainWindow::DoVolumeControlMenuClick, true);
    addItem(tray, "MuteMenu", &MainWindow::MuteMenuClick, true);
    addItem(tray, "MuteShortcutTrayMenu", &MainWindow::MuteShortcutTrayMenuClick);
    tray->addSeparator();
    addItem(tray, "ChangeShortCutMenu", &MainWindow::ChangeShortCutMenuClick);
    tray->addSeparator();
    addItem(tray, "SettingNameMenu", &MainWindow::ChangeSettingNameBtnClick);
    tray->addSeparator();
    addSettingItems(tray, "S");
    tray->addSeparator();
    // Both submenus stay empty here; ShowOutputSettingMenu and ShowLeaveAloneMenu fill them on
    // every opening.
    addSubmenu(tray, "OutputSettingMenu");
    addSubmenu(tray, "LeaveAloneMenu");
    tray->addSeparator();
    addItem(tray, "LevoraHelpTrayMenu", &MainWindow::LevoraHelpMenuClick);
    addItem(tray, "LevoraPopupMenu", &MainWindow::LevoraMenuClick);
    addItem(tray, "VersionInfPopupMenu", &MainWindow::VersionMenuClick);
    tray->addSeparator();
    addLanguageItems(tray, "LanguagePopupMenu", "JapanesePopupMenu", "EnglishPopupMenu");
    tray->addSeparator();
    addItem(tray, "EndPopupMenu", &MainWindow::EndPopupMenuClick);

    // GraphPopupMenu is not created here; it must already exist when CreateMenus runs.
    connect(GraphPopupMenu, &QMenu::aboutToShow, this, &MainWindow::GraphPopupMenuPopup);
    QMenu* graph = GraphPopupMenu;
    addSourceItems(addSubmenu(graph, "GrpSoundSourceTypeMenu"), GrpStereoMixerMenu,
                   "GrpStereoMixerMenu", GrpLoopBackMenu, "GrpLoopBackMenu");
    graph->addSeparator();
    addItem(graph, "GrpRestartDeviceMenu", &MainWindow::GrpRestartDeviceMenuClick);
    graph->addSeparator();
    addItem(graph, "GrpDoVolumeControlMenu", &MainWindow::DoVolumeControlMenuClick, true);
    addItem(graph, "GrpMuteMenu", &MainWindow::MuteMenuClick, true);
    graph->addSeparator();
    addItem(graph, "GrpTopMostMenu", &MainWindow::GrpTopMostMenuClick, true);
    addItem(graph, "MuteShortcutPopupMenu", &MainWindow::MuteShortcutTrayMenuClick);
    graph->addSeparator();
    addItem(graph, "ChangeShortCutPopupMenu", &MainWindow::ChangeShortCutMenuClick);
    graph->addSeparator();
    addItem(graph, "GrpLoudnessSettingMenu", &MainWindow::LoudnessSettingMenuClick);
    addItem(graph, "ForceVolCtrlMenu", &MainWindow::ForceVolCtrlMenuClick);
    addItem(graph, "VolumeAreaCorrectionSettingMenu",
            &MainWindow::VolumeAreaCorrectionSettingMenuClick);
    addItem(graph, "SilentAvgVolMenu", &MainWindow::SilentAvgVolMenuClick);
    graph->addSeparator();
    addItem(graph, "NormalWaveViewMenu", &MainWindow::NormalWaveViewMenuClick, true);
    addItem(graph, "VolumeAdjustWaveViewMenu", &MainWindow::VolumeAdjustWaveViewMenuClick, true);
    graph->addSeparator();
    addItem(graph, "DispLogarithmicVolumeMenu", &MainWindow::DispLogarithmicVolumeMenuClick, true);
    graph->addSeparator();
    addItem(graph, "SettingNamePopupMenu", &MainWindow::ChangeSettingNameBtnClick);
    graph->addSeparator();
    addSettingItems(graph, "G");
    graph->addSeparator();
    addSubmenu(graph, "GrpOutputSettingMenu");
    addSubmenu(graph, "GrpLeaveAloneMenu");
    // The system volume control item exists only with the old mixer interface,
    // which Levora never uses here; the item is left out, as on newer Windows.
    graph->addSeparator();
    addItem(graph, "LevoraHelpPopupMenu", &MainWindow::LevoraHelpMenuClick);
    addItem(graph, "LevoraGrpPopupMenu", &MainWindow::LevoraMenuClick);
    addItem(graph, "VersionInfMenu", &MainWindow::VersionMenuClick);
    graph->addSeparator();
    addLanguageItems(graph, "LanguageL1", "JapaneseMenu", "EnglishMenu");
    graph->addSeparator();
    addItem(graph, "PopupEndMenu", &MainWindow::EndBtnClick);
}

// Finds an item, or a submenu's action, by object name among the window's descendants and yields
// null for a name that was never given; the pop-up handlers rely on every name they pass having
// been created by CreateMenus.
QAction* MainWindow::MenuItem(const char* name) const {
    return findChild<QAction*>(QLatin1String(name));
}

// Checks the item whose index equals GlobalSettings.CurrentSetting and recaptions every item from
// its slot. With CurrentSetting 2, only S3Menu or G3Menu carries the mark.
void MainWindow::ShowSettingItems(const char* prefix) {
    for (size_t i = 0; i < SettingLabels.size(); ++i) {
        QAction* item = findChild<QAction*>(SettingItemName(prefix, i));
        item->setChecked(static_cast<int32_t>(i) == GlobalSettings.CurrentSetting);
        item->setText(SettingCaption(i));
    }
}

// Runs on each opening of the tray menu: it recomputes the marks from the window's state, rebuilds
// both submenus and looks every TrayMenuTexts caption up again. A change of language or of setting
// names therefore shows the next time the menu opens.
void MainWindow::PopupMenuPopup() {
    // Any non-zero tag counts as on.
    MenuItem("DoVolumeControlMenu")->setChecked(VolumeControlTag != 0);
    MenuItem("MuteMenu")->setChecked(MuteTag != 0);
    ShowSettingItems("S");
    ShowOutputSettingMenu(MenuItem("OutputSettingMenu")->menu());
    ShowLeaveAloneMenu(MenuItem("LeaveAloneMenu")->menu());
    for (const UiText& caption : TrayMenuTexts) {
        MenuItem(caption.Id)->setText(Localized(caption));
    }
    MarkChosenLanguage(MenuItem("LanguagePopupMenu"));
}

// The graph menu's counterpart of PopupMenuPopup, which also sets the topmost mark, the wave view
// pair and the logarithmic display.
void MainWindow::GraphPopupMenuPopup() {
    MenuItem("GrpDoVolumeControlMenu")->setChecked(VolumeControlTag != 0);
    MenuItem("GrpMuteMenu")->setChecked(MuteTag != 0);
    MenuItem("GrpTopMostMenu")->setChecked(TopMost);
    ShowSettingItems("G");
    ShowOutputSettingMenu(MenuItem("GrpOutputSettingMenu")->menu());
    ShowLeaveAloneMenu(MenuItem("GrpLeaveAloneMenu")->menu());
    // The two wave view items form a pair without an action group: 0 checks the input waveform
    // item, and any other value checks the volume correction item.
    MenuItem("NormalWaveViewMenu")->setChecked(GlobalSettings.WaveViewType == 0);
    MenuItem("VolumeAdjustWaveViewMenu")->setChecked(GlobalSettings.WaveViewType != 0);
    MenuItem("DispLogarithmicVolumeMenu")->setChecked(GlobalSettings.LogarithmicVolumeDisp);
    for (const UiText& caption : GraphMenuTexts) {
        MenuItem(caption.Id)->setText(Localized(caption));
    }
    MarkChosenLanguage(MenuItem("LanguageL1"));
}

void MainWindow::DispLevoraMenuClick() {
    RestoreFromTray(true);
    DisplayActive = true;
}

void MainWindow::DoVolumeControlMenuClick() {
    // Any non-zero tag becomes 0 and 0 becomes 1, so a tag of 2 turns off rather than to 1.
    VolumeControlTag = VolumeControlTag != 0 ? 0 : 1;
    StoreAndSave();
}

void MainWindow::MuteMenuClick() {
    MuteChkabelClick(); // the same toggle as the MUTE mark
}

void MainWindow::MuteShortcutTrayMenuClick() {
    // However the dialog ends, its list now holds the slot's shortcut.
    Dialogs_.MuteShortcut->exec();
    StoreAndSave();
}

void MainWindow::ChangeShortCutMenuClick() {
    Dialogs_.SwitchShortcut->exec();
}

// Renames the current slot in the language now shown: Language 0 edits NameJa and any other value
// edits NameEn, and the prompt starts with the current name. Cancelling, or text that
// TrimBlanksAndControls leaves empty, keeps the old name, while StoreAndSave runs in every case.
void MainWindow::ChangeSettingNameBtnClick() {
    const auto current = static_cast<size_t>(GlobalSettings.CurrentSetting);
    const bool english = GlobalSettings.Language != 0;
    SettingSlot& slot = GlobalSettings.Slots[current];
    bool confirmed = false;
    const QString text = QInputDialog::getText(
        this, Localized(TextById(MenuMessageTexts, "RenameCaption")),
        Localized(TextById(MenuMessageTexts, "RenamePrompt")), QLineEdit::Normal,
        QString::fromStdString(english ? slot.NameEn : slot.NameJa), &confirmed);
    if (confirmed) {
        const QString name = TrimBlanksAndControls(text);
        if (!name.isEmpty()) {
            (english ? slot.NameEn : slot.NameJa) = name.toStdString();
            SelectSetting(GlobalSettings.CurrentSetting,
                          false); // the window's copies take the new name
        }
    }
    StoreAndSave();
}

void MainWindow::GrpTopMostMenuClick() {
    // ApplyTopMost uses the new value, so the flip has to come first.
    TopMost = !TopMost;
    ApplyTopMost();
    StoreAndSave();
}

void MainWindow::LoudnessSettingMenuClick() {
    // This saves whatever the dialog's result, as the forced volume and volume range items also
    // do; only SilentAvgVolMenuClick saves on acceptance alone.
    Dialogs_.Loudness->exec();
    StoreAndSave();
}

void MainWindow::ForceVolCtrlMenuClick() {
    Dialogs_.ForcedVolume->exec();
    StoreAndSave();
}

void MainWindow::VolumeAreaCorrectionSettingMenuClick() {
    Dialogs_.VolumeRange->exec();
    StoreAndSave();
}

void MainWindow::SilentAvgVolMenuClick() {
    if (Dialogs_.SilentTime->exec() == QDialog::Accepted) {
        StoreAndSave();
    }
}

// This item and VolumeAdjustWaveViewMenuClick set the view rather than toggle it, so clicking the
// item already marked keeps the same view and its mark is restored at the next opening.
void MainWindow::NormalWaveViewMenuClick() {
    GlobalSettings.WaveViewType = 0;
    StoreAndSave();
}

void MainWindow::VolumeAdjustWaveViewMenuClick() {
    GlobalSettings.WaveViewType = 1;
    StoreAndSave();
}

void MainWindow::DispLogarithmicVolumeMenuClick() {
    GlobalSettings.LogarithmicVolumeDisp = !GlobalSettings.LogarithmicVolumeDisp;
    // Only SaveSettings is called here, where the other toggles call StoreAndSave.
    SaveSettings();
}

// Opens the URL with the same opener the About box uses. On failure it warns with the text named
// by failureTextId, with %1 replaced by the local path for a file URL or by the whole URL
// otherwise. The message goes in as the argument of "%s", so a percent sign in it is not read as a
// format.
void MainWindow::OpenOrTell(const QUrl& url, const char* failureTextId) {
    if (!Services_.Opener->Open(url)) {
        const QString where = url.isLocalFile() ? url.toLocalFile() : url.toString();
        ShowWarningBox(
            this, "%s",
            Localized(TextById(MenuMessageTexts, failureTextId)).arg(where).toUtf8().constData());
    }
}

void MainWindow::LevoraHelpMenuClick() {
    // FindHelpPage chooses the page from Services_.HelpFolders and the chosen language's code, and
    // the result is opened as a local file.
    const QString page = FindHelpPage(Services_.HelpFolders, ChosenLanguage().Code);
    OpenOrTell(QUrl::fromLocalFile(page), "HelpNotOpened");
}

void MainWindow::LevoraMenuClick() {
    // Language 0 opens the Japanese support page, and any other value opens the English one.
    OpenOrTell(QUrl(QLatin1String(GlobalSettings.Language != 0 ? kSupportPageEnglish
                                                               : kSupportPageJapanese)),
               "PageNotOpened");
}

void MainWindow::VersionMenuClick() {
    Dialogs_.About->exec();
}

} // namespace levora
