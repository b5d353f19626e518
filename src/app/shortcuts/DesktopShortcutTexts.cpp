/*
 * Keeps the desktop shortcut texts by id: the two descriptions sent with each shortcut request,
 * the status lines the shortcut dialogs show (where "Bound" takes the desktop's trigger for %1),
 * and the notice given on refusal.
 */
#include "app/shortcuts/DesktopShortcutTexts.h"

namespace levora {

const std::array<UiText, 7> DesktopShortcutTexts{{
    {"MuteDescription", LEVORA_TEXT("DesktopShortcuts", "Mute or unmute the sound")},
    {"SwitchDescription", LEVORA_TEXT("DesktopShortcuts", "Switch to the next setting")},
    {"Asking", LEVORA_TEXT("DesktopShortcuts", "Asking the desktop to bind it.")},
    {"Bound", LEVORA_TEXT("DesktopShortcuts", "Bound by the desktop: %1")},
    {"NoKey", LEVORA_TEXT("DesktopShortcuts", "Registered with the desktop, no key yet")},
    {"NotBound", LEVORA_TEXT("DesktopShortcuts", "The desktop has not bound it.")},
    {"Refused", LEVORA_TEXT("DesktopShortcuts",
                            "The desktop did not allow Levora's global shortcuts.\n"
                            "The mute and setting-switch shortcuts work only while Levora's window "
                            "has the focus; the desktop's shortcut settings can allow them.")},
}};

} // namespace levora
