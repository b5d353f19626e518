#include "app/dialogs/ShortcutDialogTexts.h"

namespace levora {

const std::array<UiText, 4> ChangeShortcutDialogTexts{{
    {"Caption", "設定切替ショートカット設定", "Change Setting Shortcut Settin"},
    {"MuteShortcutLbl", "設定切替ショートカット", "Change Setting Shortcut"},
    {"OKBtn", "設定", "OK"},
    {"CancelBtn", "ｷｬﾝｾﾙ", "Cancel"},
}};

const std::array<UiText, 4> MuteShortcutDialogTexts{{
    {"Caption", "ミュートショートカット設定", "Mute Shortcut Setting"},
    {"MuteShortcutLbl", "ミュートショートカット", "Mute Shortcut"},
    {"OKBtn", "設定", "OK"},
    {"CancelBtn", "ｷｬﾝｾﾙ", "Cancel"},
}};

} // namespace levora
