#include "app/shortcuts/DesktopShortcutTexts.h"

namespace levora {

const std::array<UiText, 7> DesktopShortcutTexts{{
    {"MuteDescription", "ミュートの切り替え", "Mute or unmute the sound"},
    {"SwitchDescription", "次の設定に切り替え", "Switch to the next setting"},
    {"Asking", "デスクトップに割り当てを依頼中です。", "Asking the desktop to bind it."},
    {"Bound", "デスクトップの割り当て: %1", "Bound by the desktop: %1"},
    {"NoKey", "デスクトップに登録済み（キーは未割り当て）",
     "Registered with the desktop, no key yet"},
    {"NotBound", "デスクトップは割り当てていません。", "The desktop has not bound it."},
    {"Refused",
     "デスクトップはLevoraのグローバルショートカットを許可しませんでした。\n"
     "ミュートと設定切替のショートカットは、Levoraのウィンドウにフォーカスがある間だけ働きます。"
     "デスクトップのショートカット設定で許可できます。",
     "The desktop did not allow Levora's global shortcuts.\n"
     "The mute and setting-switch shortcuts work only while Levora's window has the focus; "
     "the desktop's shortcut settings can allow them."},
}};

} // namespace levora
