// The tray menu and the graph menu: built once, captioned and marked each time they open.
#include "main/MainFrm.h"

#include "dialogs/ChangeShortcutSettingFrm.h"
#include "dialogs/ForceVolCtrlFrm.h"
#include "dialogs/LoudnessSettingFrm.h"
#include "dialogs/MuteShortcutFrm.h"
#include "dialogs/SilentAvgVolFrm.h"
#include "dialogs/VersionInf.h"
#include "dialogs/VolumeAreaCorrectionSettingFrm.h"
#include "main/MessageBox.h"
#include "menus/MenuTexts.h"
#include "menus/SupportPages.h"
#include "settings/LevoraDef.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>

namespace levora {

namespace {
using Handler = void (TMainForm::*)();

// Builds a setting item's objectName from its menu's prefix and 1-based number. Prefix "S" with
// index 0 gives "S1Menu". CreateMenus and ShowSettingItems both use this, so the names match.
QString SettingItemName(const char* prefix, size_t index) {
    return QStringLiteral("%1%2Menu").arg(QLatin1String(prefix)).arg(index + 1);
}

// The slot's name followed by its accelerator: " (&1)" in Japanese, "(&1)" in English.
QString SettingCaption(size_t index) {
    // Index must be within GlobalSettings.Slots. Language 0 means Japanese; any other value means
    // English.
    const SettingSlot& slot = GlobalSettings.Slots[index];
    const bool english = GlobalSettings.Language != 0;
    // Index 2 gives the Japanese name followed by " (&3)", or the English name followed by "(&3)".
    return QString::fromStdString(english ? slot.NameEn : slot.NameJa) +
           QStringLiteral("%1(&%2)").arg(english ? QString() : QStringLiteral(" ")).arg(index + 1);
}
} // namespace

// Copies the dialog pointers and hooks three dialogs back to this form; a null pointer skips its
// hook. The menu handlers below call exec on the dialogs they open, so those pointers must be set.
void TMainForm::SetDialogs(const Dialogs& dialogs) {
    Dialogs_ = dialogs;
    if (Dialogs_.MuteShortcutForm != nullptr) {
        // The callbacks capture this, so the form must outlive any use of them by the dialogs.
        Dialogs_.MuteShortcutForm->UpdateMuteShortcut = [this] { UpdateMuteShortcut(); };
    }
    if (Dialogs_.ChangeShortcutSettingForm != nullptr) {
        Dialogs_.ChangeShortcutSettingForm->SetChangeShortcut = [this](const std::string& text) {
            SetChangeShortcut(text);
        };
    }
    // The About box's links open through the same desktop handler as the menus' pages.
    if (Dialogs_.AboutBox != nullptr) {
        Dialogs_.AboutBox->SetUrlOpener(
            [this](const QUrl& url) { return Services_.Opener->Open(url); });
    }
}

// Builds both menus once. Every item gets an objectName and empty text; captions and check marks
// are filled in each time a menu opens, by PopupMenuPopup and GraphPopupMenuPopup.
void TMainForm::CreateMenus() {
    // Each item is named for later lookup by MenuItem, and its triggered signal calls the given
    // form handler.
    const auto addItem = [this](QMenu* menu, const char* name, Handler handler,
                                bool checkable = false) {
        QAction* item = menu->addAction(QString());
        item->setObjectName(QLatin1String(name));
        item->setCheckable(checkable);
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    const auto addSubmenu = [](QMenu* menu, const char* name) {
        QMenu* submenu = menu->addMenu(QString());
        submenu->menuAction()->setObjectName(QLatin1String(name));
        return submenu;
    };
    // The source items are existing actions, only named and added here. The tray and graph
    // submenus both run GrpSoundSourceTypeMenuClick as they open.
    const auto addSourceItems = [this](QMenu* submenu, QAction* stereoMixer,
                                       const char* stereoMixerName, QAction* loopBack,
                                       const char* loopBackName) {
        stereoMixer->setObjectName(QLatin1String(stereoMixerName));
        loopBack->setObjectName(QLatin1String(loopBackName));
        submenu->addAction(stereoMixer);
        submenu->addAction(loopBack);
        connect(submenu, &QMenu::aboutToShow, this, &TMainForm::GrpSoundSourceTypeMenuClick);
    };
    const auto addSettingItems = [this](QMenu* menu, const char* prefix) {
        // The item with index i calls settingClicks[i], so this array needs one handler per entry
        // of SettingLabels.
        const Handler settingClicks[] = {&TMainForm::S1MenuClick, &TMainForm::S2MenuClick,
                                         &TMainForm::S3MenuClick, &TMainForm::S4MenuClick,
                                         &TMainForm::S5MenuClick};
        for (size_t i = 0; i < SettingLabels.size(); ++i) {
            QAction* item = menu->addAction(QString());
            item->setObjectName(SettingItemName(prefix, i));
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, settingClicks[i]);
        }
    };
    const auto addLanguageItems = [&](QMenu* menu, const char* name, const char* japanese,
                                      const char* english) {
        QMenu* language = addSubmenu(menu, name);
        addItem(language, japanese, &TMainForm::JapanesePopupMenuClick, true);
        addItem(language, english, &TMainForm::EnglishPopupMenuClick, true);
    };

    // The tray menu is the form's child, so findChild on the form reaches its actions, and the
    // menu is deleted with the form.
    PopupMenu = new QMenu(this);
    connect(PopupMenu, &QMenu::aboutToShow, this, &TMainForm::PopupMenuPopup);
    QMenu* tray = PopupMenu;
    addItem(tray, "DispLevoraMenu", &TMainForm::DispLevoraMenuClick);
    tray->addSeparator();
    addSourceItems(addSubmenu(tray, "SoundSourceTypeMenu"), StereoMixerMenu, "StereoMixerMenu",
                   LoopBackMenu, "LoopBackMenu");
    tray->addSeparator();
    addItem(tray, "RestartDeviceMenu", &TMainForm::GrpRestartDeviceMenuClick);
    tray->addSeparator();
    addItem(tray, "DoVolumeControlMenu", &TMainForm::DoVolumeControlMenuClick, true);
    addItem(tray, "MuteMenu", &TMainForm::MuteMenuClick, true);
    addItem(tray, "MuteShortcutTrayMenu", &TMainForm::MuteShortcutTrayMenuClick);
    tray->addSeparator();
    addItem(tray, "ChangeShortCutMenu", &TMainForm::ChangeShortCutMenuClick);
    tray->addSeparator();
    addItem(tray, "SettingNameMenu", &TMainForm::ChangeSettingNameBtnClick);
    tray->addSeparator();
    // The prefixes "S" and "G" keep the two menus' names distinct. findChild returns a single
    // match, so a name shared by both menus would mark only one of them.
    addSettingItems(tray, "S");
    tray->addSeparator();
    addItem(tray, "LevoraHelpTrayMenu", &TMainForm::LevoraHelpMenuClick);
    addItem(tray, "LevoraPopupMenu", &TMainForm::LevoraMenuClick);
    addItem(tray, "VersionInfPopupMenu", &TMainForm::VersionMenuClick);
    tray->addSeparator();
    addLanguageItems(tray, "LanguagePopupMenu", "JapanesePopupMenu", "EnglishPopupMenu");
    tray->addSeparator();
    addItem(tray, "EndPopupMenu", &TMainForm::EndPopupMenuClick);

    // GraphPopupMenu is not created here, so it must exist before CreateMenus runs.
    connect(GraphPopupMenu, &QMenu::aboutToShow, this, &TMainForm::GraphPopupMenuPopup);
    QMenu* graph = GraphPopupMenu;
    addSourceItems(addSubmenu(graph, "GrpSoundSourceTypeMenu"), GrpStereoMixerMenu,
                   "GrpStereoMixerMenu", GrpLoopBackMenu, "GrpLoopBackMenu");
    graph->addSeparator();
    addItem(graph, "GrpRestartDeviceMenu", &TMainForm::GrpRestartDeviceMenuClick);
    graph->addSeparator();
    addItem(graph, "GrpDoVolumeControlMenu", &TMainForm::DoVolumeControlMenuClick, true);
    addItem(graph, "GrpMuteMenu", &TMainForm::MuteMenuClick, true);
    graph->addSeparator();
    addItem(graph, "GrpTopMostMenu", &TMainForm::GrpTopMostMenuClick, true);
    // The graph menu's mute-shortcut item uses the same handler as the tray's item.
    addItem(graph, "MuteShortcutPopupMenu", &TMainForm::MuteShortcutTrayMenuClick);
    graph->addSeparator();
    addItem(graph, "ChangeShortCutPopupMenu", &TMainForm::ChangeShortCutMenuClick);
    graph->addSeparator();
    addItem(graph, "GrpLoudnessSettingMenu", &TMainForm::LoudnessSettingMenuClick);
    addItem(graph, "ForceVolCtrlMenu", &TMainForm::ForceVolCtrlMenuClick);
    addItem(graph, "VolumeAreaCorrectionSettingMenu",
            &TMainForm::VolumeAreaCorrectionSettingMenuClick);
    addItem(graph, "SilentAvgVolMenu", &TMainForm::SilentAvgVolMenuClick);
    graph->addSeparator();
    addItem(graph, "NormalWaveViewMenu", &TMainForm::NormalWaveViewMenuClick, true);
    addItem(graph, "VolumeAdjustWaveViewMenu", &TMainForm::VolumeAdjustWaveViewMenuClick, true);
    graph->addSeparator();
    addItem(graph, "DispLogarithmicVolumeMenu", &TMainForm::DispLogarithmicVolumeMenuClick, true);
    graph->addSeparator();
    addItem(graph, "SettingNamePopupMenu", &TMainForm::ChangeSettingNameBtnClick);
    graph->addSeparator();
    addSettingItems(graph, "G");
    // The system volume control item exists only with the old mixer interface,
    // which Levora never uses here; the item is left out, as on newer Windows.
    graph->addSeparator();
    addItem(graph, "LevoraHelpPopupMenu", &TMainForm::LevoraHelpMenuClick);
    addItem(graph, "LevoraGrpPopupMenu", &TMainForm::LevoraMenuClick);
    addItem(graph, "VersionInfMenu", &TMainForm::VersionMenuClick);
    graph->addSeparator();
    addLanguageItems(graph, "LanguageL1", "JapaneseMenu", "EnglishMenu");
    graph->addSeparator();
    // The graph menu's end item calls EndBtnClick, while the tray's calls EndPopupMenuClick.
    addItem(graph, "PopupEndMenu", &TMainForm::EndBtnClick);
}

// Searches all of the form's descendants by objectName and returns null when none matches. Every
// name passed here must have been set in CreateMenus.
QAction* TMainForm::MenuItem(const char* name) const {
    return findChild<QAction*>(QLatin1String(name));
}

void TMainForm::ShowSettingItems(const char* prefix) {
    for (size_t i = 0; i < SettingLabels.size(); ++i) {
        QAction* item = findChild<QAction*>(SettingItemName(prefix, i));
        // Exactly one item is checked, the one whose index equals CurrentSetting; none is checked
        // if CurrentSetting is out of range.
        item->setChecked(static_cast<int32_t>(i) == GlobalSettings.CurrentSetting);
        item->setText(SettingCaption(i));
    }
}

// Captions are set on each opening, so a language change shows the next time the menu opens.
void TMainForm::PopupMenuPopup() {
    MenuItem("DoVolumeControlMenu")->setChecked(VolumeControlTag != 0);
    MenuItem("MuteMenu")->setChecked(MuteTag != 0);
    ShowSettingItems("S");
    // Every Id in TrayMenuTexts must name a tray item, because the result is used without a null
    // check.
    for (const UiText& caption : TrayMenuTexts) {
        MenuItem(caption.Id)->setText(Localized(caption));
    }
    MenuItem("JapanesePopupMenu")->setChecked(GlobalSettings.Language == 0);
    MenuItem("EnglishPopupMenu")->setChecked(GlobalSettings.Language != 0);
}

void TMainForm::GraphPopupMenuPopup() {
    MenuItem("GrpDoVolumeControlMenu")->setChecked(VolumeControlTag != 0);
    MenuItem("GrpMuteMenu")->setChecked(MuteTag != 0);
    MenuItem("GrpTopMostMenu")->setChecked(TopMost);
    ShowSettingItems("G");
    // WaveViewType 0 means the normal view; any other value checks the volume-adjust view.
    MenuItem("NormalWaveViewMenu")->setChecked(GlobalSettings.WaveViewType == 0);
    MenuItem("VolumeAdjustWaveViewMenu")->setChecked(GlobalSettings.WaveViewType != 0);
    MenuItem("DispLogarithmicVolumeMenu")->setChecked(GlobalSettings.LogarithmicVolumeDisp);
    // As with the tray, every Id in GraphMenuTexts must name a graph item.
    for (const UiText& caption : GraphMenuTexts) {
        MenuItem(caption.Id)->setText(Localized(caption));
    }
    MenuItem("JapaneseMenu")->setChecked(GlobalSettings.Language == 0);
    MenuItem("EnglishMenu")->setChecked(GlobalSettings.Language != 0);
}

// The window is restored from the tray before DisplayActive is set.
void TMainForm::DispLevoraMenuClick() {
    RestoreFromTray(true);
    DisplayActive = true;
}

void TMainForm::DoVolumeControlMenuClick() {
    // Toggles between 0 and 1; any nonzero value becomes 0.
    VolumeControlTag = VolumeControlTag != 0 ? 0 : 1;
    StoreAndSave();
}

void TMainForm::MuteMenuClick() {
    MuteChkabelClick(); // the same toggle as the MUTE mark
}

void TMainForm::MuteShortcutTrayMenuClick() {
    // However the dialog ends, its list now holds the slot's shortcut.
    Dialogs_.MuteShortcutForm->exec();
    StoreAndSave();
}

void TMainForm::ChangeShortCutMenuClick() {
    // Nothing is saved after this dialog closes, unlike the other dialog items.
    Dialogs_.ChangeShortcutSettingForm->exec();
}

void TMainForm::ChangeSettingNameBtnClick() {
    // CurrentSetting indexes Slots directly, so it must be within range.
    const auto current = static_cast<size_t>(GlobalSettings.CurrentSetting);
    const bool english = GlobalSettings.Language != 0;
    SettingSlot& slot = GlobalSettings.Slots[current];
    bool confirmed = false;
    // The dialog opens filled with the current setting's name in the current language.
    const QString text = QInputDialog::getText(
        this, Localized(TextById(MenuMessageTexts, "RenameCaption")),
        Localized(TextById(MenuMessageTexts, "RenamePrompt")), QLineEdit::Normal,
        QString::fromStdString(english ? slot.NameEn : slot.NameJa), &confirmed);
    if (confirmed) {
        // Leading and trailing blanks and control characters are dropped. A name left empty keeps
        // the old one, and only the current language's name changes.
        const QString name = TrimBlanksAndControls(text);
        if (!name.isEmpty()) {
            (english ? slot.NameEn : slot.NameJa) = name.toStdString();
            SelectSetting(GlobalSettings.CurrentSetting,
                          false); // the window's copies take the new name
        }
    }
    // This runs even when the dialog is cancelled.
    StoreAndSave();
}

void TMainForm::GrpTopMostMenuClick() {
    TopMost = !TopMost;
    ApplyTopMost();
    StoreAndSave();
}

void TMainForm::LoudnessSettingMenuClick() {
    Dialogs_.LoudnessSettingForm->exec();
    StoreAndSave();
}

void TMainForm::ForceVolCtrlMenuClick() {
    Dialogs_.ForceVolCtrlForm->exec();
    StoreAndSave();
}

void TMainForm::VolumeAreaCorrectionSettingMenuClick() {
    Dialogs_.VolumeAreaCorrectionSettingForm->exec();
    StoreAndSave();
}

void TMainForm::SilentAvgVolMenuClick() {
    // Settings are saved only when the dialog is accepted; the other dialog items save however
    // their dialog ends.
    if (Dialogs_.SilentAvgVolForm->exec() == QDialog::Accepted) {
        StoreAndSave();
    }
}

void TMainForm::NormalWaveViewMenuClick() {
    // 0 selects the normal wave view, which GraphPopupMenuPopup checks when the menu next opens.
    GlobalSettings.WaveViewType = 0;
    StoreAndSave();
}

void TMainForm::VolumeAdjustWaveViewMenuClick() {
    // 1 selects the volume-adjust view; any nonzero value would be shown as that view.
    GlobalSettings.WaveViewType = 1;
    StoreAndSave();
}

void TMainForm::DispLogarithmicVolumeMenuClick() {
    GlobalSettings.LogarithmicVolumeDisp = !GlobalSettings.LogarithmicVolumeDisp;
    // Calls SaveSettings directly, not StoreAndSave like the items around it.
    SaveSettings();
}

// When Open fails, the failure text is shown with %1 replaced by the path or URL. The text is
// passed as the argument of "%s", so a % inside it is not read as a format directive.
void TMainForm::OpenOrTell(const QUrl& url, const char* failureTextId) {
    if (!Services_.Opener->Open(url)) {
        // A local file is shown as a plain path rather than a file: URL.
        const QString where = url.isLocalFile() ? url.toLocalFile() : url.toString();
        ShowWarningBox(
            this, "%s",
            Localized(TextById(MenuMessageTexts, failureTextId)).arg(where).toUtf8().constData());
    }
}

void TMainForm::LevoraHelpMenuClick() {
    // The help file sits beside the program, named after it with ".CHM".
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // A program at /opt/levora/levora.bin gives /opt/levora/levora.CHM, because completeBaseName
    // drops only the last suffix.
    const QString helpFile = program.absolutePath() + QLatin1Char('/') +
                             program.completeBaseName() + QStringLiteral(".CHM");
    OpenOrTell(QUrl::fromLocalFile(helpFile), "HelpNotOpened");
}

void TMainForm::LevoraMenuClick() {
    // A nonzero Language opens the English support page; 0 opens the Japanese one.
    OpenOrTell(QUrl(QLatin1String(GlobalSettings.Language != 0 ? kSupportPageEnglish
                                                               : kSupportPageJapanese)),
               "PageNotOpened");
}

void TMainForm::VersionMenuClick() {
    Dialogs_.AboutBox->exec();
}

// Only the setting changes. Captions and check marks follow when a menu next opens, and nothing is
// saved here.
void TMainForm::JapanesePopupMenuClick() {
    GlobalSettings.Language = 0;
}

// As with Japanese, the English captions appear only when a menu next opens.
void TMainForm::EnglishPopupMenuClick() {
    GlobalSettings.Language = 1;
}

} // namespace levora
