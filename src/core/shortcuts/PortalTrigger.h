#pragma once

#include <string>
#include <string_view>

namespace levora {

// A shortcut text ("Shift+Ctrl+F5") in the trigger form that desktops'
// global shortcut services take: modifiers CTRL, ALT and SHIFT, then the
// key's xkbcommon name, joined by '+' ("CTRL+SHIFT+F5", "CTRL+ALT+m",
// "ALT+BackSpace"). The empty text for no shortcut.
std::string PortalTrigger(std::string_view shortcutText);

} // namespace levora
