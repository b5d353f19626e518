#include "app/menus/MenuTexts.h"

namespace levora {

const std::array<UiText, 17> TrayMenuTexts{{
    {"DispLevoraMenu", "Levoraを表示(&D)", "Levora &Desktop Manager"},
    {"SoundSourceTypeMenu", "音源(&U)", "Sound So&urce"},
    {"StereoMixerMenu", "ステレオミキサー(&M)", "Stereo &Mixier"},
    {"LoopBackMenu", "ループバック(&L)", "&Loop Back"},
    {"RestartDeviceMenu", "音源取り込み再起動(&R)", "&Restart Sound Device"},
    {"DoVolumeControlMenu", "音量調整を行う(&V)", "Master &Volume Adjustment"},
    {"MuteMenu", "ミュート(&M)", "&Mute"},
    {"MuteShortcutTrayMenu", "ミュートショートカットの設定", "Mute &Shortcut Setting"},
    {"ChangeShortCutMenu", "設定切替ショートカットの設定", "C&hange Setting Shortcut Setting"},
    {"SettingNameMenu", "設定名変更(&N)", "&Change Name of Current Setting"},
    {"LevoraHelpTrayMenu", "Levoraヘルプ(&H)", "&Help"},
    {"LevoraPopupMenu", "Levoraサポートページ(&G)", "&Levora Web Site"},
    {"VersionInfPopupMenu", "バージョン情報(&V)", "&About"},
    {"LanguagePopupMenu", "Language(&L)", "Language(&L)"},
    {"JapanesePopupMenu", "日本語(&J)", "日本語(&J)"},
    {"EnglishPopupMenu", "&English", "&English"},
    {"EndPopupMenu", "終了(&X)", "E&xit"},
}};

const std::array<UiText, 24> GraphMenuTexts{{
    {"GrpSoundSourceTypeMenu", "音源(&U)", "Sound So&urce"},
    {"GrpStereoMixerMenu", "ステレオミキサー(&M)", "Stereo &Mixier"},
    {"GrpLoopBackMenu", "ループバック(&L)", "&Loop Back"},
    {"GrpRestartDeviceMenu", "音源取り込み再起動(&R)", "&Restart Sound Device"},
    {"GrpDoVolumeControlMenu", "音量調整を行う(&V)", "Master &Volume Adjustment"},
    {"GrpMuteMenu", "ミュート(&M)", "&Mute"},
    {"GrpTopMostMenu", "常に前面に表示(&T)", "Display Always In &Front"},
    {"MuteShortcutPopupMenu", "ミュートショートカットの設定", "Mute &Shortcut Setting"},
    {"ChangeShortCutPopupMenu", "設定切替ショートカットの設定", "C&hange Setting Shortcut Setting"},
    {"GrpLoudnessSettingMenu", "ラウドネス補正設定(&L)", "&Loudness Correction"},
    {"ForceVolCtrlMenu", "ボリューム強制補正設定(&F)", "F&orce Volume Correction Settings"},
    {"VolumeAreaCorrectionSettingMenu", "音量面積補正設定(&S)", "&Volume Area Correction Settings"},
    {"SilentAvgVolMenu", "無音時平均音量復帰設定(&B)",
     "The average volume return set at the time of silence"},
    {"NormalWaveViewMenu", "入力値波形表示(&W)", "&Input Waveforms"},
    {"VolumeAdjustWaveViewMenu", "ボリューム補正波形表示(&A)", "Volume Correction &Waveforms"},
    {"DispLogarithmicVolumeMenu", "ボリュームの対数表示", "Logarit&hm Of The Volume"},
    {"SettingNamePopupMenu", "設定名変更(&N)", "&Change Name of Current Setting"},
    {"LevoraHelpPopupMenu", "Levoraヘルプ(&H)", "&Help"},
    {"LevoraGrpPopupMenu", "Levoraサポートページ(&G)", "&Levora Web Site"},
    {"VersionInfMenu", "バージョン情報(&V)", "&About"},
    {"LanguageL1", "Language(&L)", "Language(&L)"},
    {"JapaneseMenu", "日本語(&J)", "日本語(&J)"},
    {"EnglishMenu", "&English", "&English"},
    {"PopupEndMenu", "終了(&X)", "E&xit"},
}};

const std::array<UiText, 4> MenuMessageTexts{{
    {"RenameCaption", "設定名の変更", "Change Name of Current Setting"},
    {"RenamePrompt", "新しい設定名を入力します", "Input Name of Current Setting"},
    {"HelpNotOpened", "ヘルプファイルを開けませんでした。\n%1",
     "The help file could not be opened.\n%1"},
    {"PageNotOpened", "Webページを開けるアプリケーションがありません。\n%1",
     "No application is available to open the web page.\n%1"},
}};

} // namespace levora
