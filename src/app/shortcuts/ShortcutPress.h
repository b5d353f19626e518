#pragma once

#include "platform/keys/KeyState.h"
#include "core/shortcuts/ShortcutText.h"

namespace levora {

// True while the shortcut's key and each of its modifiers are held. Other
// modifiers are not looked at: Ctrl held as well does not stop "F1".
bool IsShortcutDown(KeyState& keys, const Shortcut& shortcut);

} // namespace levora
