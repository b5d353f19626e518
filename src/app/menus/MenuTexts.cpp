/*
 * Holds the caption tables that the menus and dialogs look up by id through TextById, plus the
 * caption of a setting item. The ids in TrayMenuTexts and GraphMenuTexts are the object names
 * CreateMenus gives the items. PopupMenuPopup and GraphPopupMenuPopup can then set each caption
 * through MenuItem(Id) every time a menu opens, and each id must name an item that exists. Each
 * array's length is fixed in MenuTexts.h and must match its entry count here.
 */
#include "app/menus/MenuTexts.h"

#include "core/settings/SettingsModel.h"

namespace levora {

// Fifteen tray captions cover every tray item with a fixed text, the source and language submenus
// included; the setting, output, left-alone and per-language items get their captions elsewhere.
const std::array<UiText, 15> TrayMenuTexts{{
    {"DispLevoraMenu", LEVORA_TEXT("Menus", "Levora &Desktop Manager")},
    {"SoundSourceTypeMenu", LEVORA_TEXT("Menus", "Sound So&urce")},
    {"StereoMixerMenu", LEVORA_TEXT("Menus", "Stereo &Mixier")},
    {"LoopBackMenu", LEVORA_TEXT("Menus", "&Loop Back")},
    {"RestartDeviceMenu", LEVORA_TEXT("Menus", "&Restart Sound Device")},
    {"DoVolumeControlMenu", LEVORA_TEXT("Menus", "Master &Volume Adjustment")},
    {"MuteMenu", LEVORA_TEXT("Menus", "&Mute")},
    {"MuteShortcutTrayMenu", LEVORA_TEXT("Menus", "Mute &Shortcut Setting")},
    {"ChangeShortCutMenu", LEVORA_TEXT("Menus", "C&hange Setting Shortcut Setting")},
    {"SettingNameMenu", LEVORA_TEXT("Menus", "&Change Name of Current Setting")},
    {"LevoraHelpTrayMenu", LEVORA_TEXT("Menus", "&Help")},
    {"LevoraPopupMenu", LEVORA_TEXT("Menus", "&Levora Web Site")},
    {"VersionInfPopupMenu", LEVORA_TEXT("Menus", "&About")},
    //: Shown in English in Japanese too, where anyone finds the way back to a language they read
    {"LanguagePopupMenu", LEVORA_TEXT("Menus", "Language(&L)")},
    {"EndPopupMenu", LEVORA_TEXT("Menus", "E&xit")},
}};

// Twenty-two graph captions; the ids differ from the tray's even where the text is the same,
// because the items of both menus are found by name in one window.
const std::array<UiText, 22> GraphMenuTexts{{
    {"GrpSoundSourceTypeMenu", LEVORA_TEXT("Menus", "Sound So&urce")},
    {"GrpStereoMixerMenu", LEVORA_TEXT("Menus", "Stereo &Mixier")},
    {"GrpLoopBackMenu", LEVORA_TEXT("Menus", "&Loop Back")},
    {"GrpRestartDeviceMenu", LEVORA_TEXT("Menus", "&Restart Sound Device")},
    {"GrpDoVolumeControlMenu", LEVORA_TEXT("Menus", "Master &Volume Adjustment")},
    {"GrpMuteMenu", LEVORA_TEXT("Menus", "&Mute")},
    {"GrpTopMostMenu", LEVORA_TEXT("Menus", "Display Always In &Front")},
    {"MuteShortcutPopupMenu", LEVORA_TEXT("Menus", "Mute &Shortcut Setting")},
    {"ChangeShortCutPopupMenu", LEVORA_TEXT("Menus", "C&hange Setting Shortcut Setting")},
    {"GrpLoudnessSettingMenu", LEVORA_TEXT("Menus", "&Loudness Correction")},
    {"ForceVolCtrlMenu", LEVORA_TEXT("Menus", "F&orce Volume Correction Settings")},
    {"VolumeAreaCorrectionSettingMenu", LEVORA_TEXT("Menus", "&Volume Area Correction Settings")},
    {"SilentAvgVolMenu",
     LEVORA_TEXT("Menus", "The average volume return set at the time of silence")},
    {"NormalWaveViewMenu", LEVORA_TEXT("Menus", "&Input Waveforms")},
    {"VolumeAdjustWaveViewMenu", LEVORA_TEXT("Menus", "Volume Correction &Waveforms")},
    {"DispLogarithmicVolumeMenu", LEVORA_TEXT("Menus", "Logarit&hm Of The Volume")},
    {"SettingNamePopupMenu", LEVORA_TEXT("Menus", "&Change Name of Current Setting")},
    {"LevoraHelpPopupMenu", LEVORA_TEXT("Menus", "&Help")},
    {"LevoraGrpPopupMenu", LEVORA_TEXT("Menus", "&Levora Web Site")},
    {"VersionInfMenu", LEVORA_TEXT("Menus", "&About")},
    //: Shown in English in Japanese too, where anyone finds the way back to a language they read
    {"LanguageL1", LEVORA_TEXT("Menus", "Language(&L)")},
    {"PopupEndMenu", LEVORA_TEXT("Menus", "E&xit")},
}};

// The two failure texts take, as %1, the path or URL that OpenOrTell could not open.
const std::array<UiText, 4> MenuMessageTexts{{
    {"RenameCaption", LEVORA_TEXT("MenuMessages", "Change Name of Current Setting")},
    {"RenamePrompt", LEVORA_TEXT("MenuMessages", "Input Name of Current Setting")},
    {"HelpNotOpened", LEVORA_TEXT("MenuMessages", "The help file could not be opened.\n%1")},
    {"PageNotOpened",
     LEVORA_TEXT("MenuMessages", "No application is available to open the web page.\n%1")},
}};

const std::array<UiText, 6> OutputTexts{{
    //: Submenu: the checked setting is chosen whenever this device becomes the default output
    {"OutputSettingMenu", LEVORA_TEXT("Menus", "Setting for Out&put %1")},
    {"NoOutputSettingMenu", LEVORA_TEXT("Menus", "Setting for Out&put Device")},
    {"LeaveAloneMenu", LEVORA_TEXT("Menus", "Programs Left Alo&ne")},
    //: While the program plays, Levora does not move the volume
    {"LeaveAlone", LEVORA_TEXT("Menus", "Leave %1 Alone")},
    {"NothingPlays", LEVORA_TEXT("Menus", "No program plays now")},
    {"HeldWhile", LEVORA_TEXT("Panel", "Volume held while %1 plays")},
}};

// The slot's name followed by its accelerator: " (&1)" in Japanese, "(&1)" in English.
QString SettingCaption(size_t index) {
    // With English names, slot 0 named Music gives "Music(&1)"; with Japanese names, index 2 gives
    // the name followed by " (&3)". The &n makes the slot's number its accelerator.
    const SettingSlot& slot = GlobalSettings.Slots[index];
    const bool english = GlobalSettings.Language != 0;
    return QString::fromStdString(english ? slot.NameEn : slot.NameJa) +
           QStringLiteral("%1(&%2)").arg(english ? QString() : QStringLiteral(" ")).arg(index + 1);
}

} // namespace levora
