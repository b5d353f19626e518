/*
 * Defines the single warning shown when the keys of other programs cannot be read;
 * NoteShortcutSessionLimit shows it as entry 0, passed through Localized.
 */
#include "app/shortcuts/ShortcutMessages.h"

namespace levora {

const std::array<UiText, 1> ShortcutMessageTexts{{
    {"WaylandSession", LEVORA_TEXT("ShortcutMessages",
                                   "In a Wayland session Levora cannot see keys pressed in other "
                                   "applications.\nThe mute and setting-switch shortcuts work only "
                                   "in an X11 session, or while Levora's window has the focus.")},
}};

} // namespace levora
