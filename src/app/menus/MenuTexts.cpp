#include "app/menus/MenuTexts.h"

namespace levora {

const std::array<UiText, 15> TrayMenuTexts{{
    {"DispLevoraMenu", LEVORA_TEXT("TrayMenu", "Levora &Desktop Manager")},
    {"SoundSourceTypeMenu", LEVORA_TEXT("TrayMenu", "Sound So&urce")},
    {"StereoMixerMenu", LEVORA_TEXT("TrayMenu", "Stereo &Mixier")},
    {"LoopBackMenu", LEVORA_TEXT("TrayMenu", "&Loop Back")},
    {"RestartDeviceMenu", LEVORA_TEXT("TrayMenu", "&Restart Sound Device")},
    {"DoVolumeControlMenu", LEVORA_TEXT("TrayMenu", "Master &Volume Adjustment")},
    {"MuteMenu", LEVORA_TEXT("TrayMenu", "&Mute")},
    {"MuteShortcutTrayMenu", LEVORA_TEXT("TrayMenu", "Mute &Shortcut Setting")},
    {"ChangeShortCutMenu", LEVORA_TEXT("TrayMenu", "C&hange Setting Shortcut Setting")},
    {"SettingNameMenu", LEVORA_TEXT("TrayMenu", "&Change Name of Current Setting")},
    {"LevoraHelpTrayMenu", LEVORA_TEXT("TrayMenu", "&Help")},
    {"LevoraPopupMenu", LEVORA_TEXT("TrayMenu", "&Levora Web Site")},
    {"VersionInfPopupMenu", LEVORA_TEXT("TrayMenu", "&About")},
    //: Shown in English in Japanese too, where anyone finds the way back to a language they read
    {"LanguagePopupMenu", LEVORA_TEXT("TrayMenu", "Language(&L)")},
    {"EndPopupMenu", LEVORA_TEXT("TrayMenu", "E&xit")},
}};

const std::array<UiText, 22> GraphMenuTexts{{
    {"GrpSoundSourceTypeMenu", LEVORA_TEXT("GraphMenu", "Sound So&urce")},
    {"GrpStereoMixerMenu", LEVORA_TEXT("GraphMenu", "Stereo &Mixier")},
    {"GrpLoopBackMenu", LEVORA_TEXT("GraphMenu", "&Loop Back")},
    {"GrpRestartDeviceMenu", LEVORA_TEXT("GraphMenu", "&Restart Sound Device")},
    {"GrpDoVolumeControlMenu", LEVORA_TEXT("GraphMenu", "Master &Volume Adjustment")},
    {"GrpMuteMenu", LEVORA_TEXT("GraphMenu", "&Mute")},
    {"GrpTopMostMenu", LEVORA_TEXT("GraphMenu", "Display Always In &Front")},
    {"MuteShortcutPopupMenu", LEVORA_TEXT("GraphMenu", "Mute &Shortcut Setting")},
    {"ChangeShortCutPopupMenu", LEVORA_TEXT("GraphMenu", "C&hange Setting Shortcut Setting")},
    {"GrpLoudnessSettingMenu", LEVORA_TEXT("GraphMenu", "&Loudness Correction")},
    {"ForceVolCtrlMenu", LEVORA_TEXT("GraphMenu", "F&orce Volume Correction Settings")},
    {"VolumeAreaCorrectionSettingMenu",
     LEVORA_TEXT("GraphMenu", "&Volume Area Correction Settings")},
    {"SilentAvgVolMenu",
     LEVORA_TEXT("GraphMenu", "The average volume return set at the time of silence")},
    {"NormalWaveViewMenu", LEVORA_TEXT("GraphMenu", "&Input Waveforms")},
    {"VolumeAdjustWaveViewMenu", LEVORA_TEXT("GraphMenu", "Volume Correction &Waveforms")},
    {"DispLogarithmicVolumeMenu", LEVORA_TEXT("GraphMenu", "Logarit&hm Of The Volume")},
    {"SettingNamePopupMenu", LEVORA_TEXT("GraphMenu", "&Change Name of Current Setting")},
    {"LevoraHelpPopupMenu", LEVORA_TEXT("GraphMenu", "&Help")},
    {"LevoraGrpPopupMenu", LEVORA_TEXT("GraphMenu", "&Levora Web Site")},
    {"VersionInfMenu", LEVORA_TEXT("GraphMenu", "&About")},
    //: Shown in English in Japanese too, where anyone finds the way back to a language they read
    {"LanguageL1", LEVORA_TEXT("GraphMenu", "Language(&L)")},
    {"PopupEndMenu", LEVORA_TEXT("GraphMenu", "E&xit")},
}};

const std::array<UiText, 4> MenuMessageTexts{{
    {"RenameCaption", LEVORA_TEXT("MenuMessages", "Change Name of Current Setting")},
    {"RenamePrompt", LEVORA_TEXT("MenuMessages", "Input Name of Current Setting")},
    {"HelpNotOpened", LEVORA_TEXT("MenuMessages", "The help file could not be opened.\n%1")},
    {"PageNotOpened",
     LEVORA_TEXT("MenuMessages", "No application is available to open the web page.\n%1")},
}};

} // namespace levora
