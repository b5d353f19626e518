#include "app/shortcuts/ShortcutMessages.h"

namespace levora {

const std::array<UiText, 1> ShortcutMessageTexts{{
    {"WaylandSession",
     "Waylandセッションでは、他のアプリケーションで押されたキーをLevoraは読み取れません。\n"
     "ミュートと設定切替のショートカットは、X11セッションか、Levoraのウィンドウにフォーカスがある間"
     "だけ働きます。",
     "In a Wayland session Levora cannot see keys pressed in other applications.\n"
     "The mute and setting-switch shortcuts work only in an X11 session, or while Levora's window "
     "has the focus."},
}};

} // namespace levora
