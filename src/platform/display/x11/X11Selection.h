#pragma once

#include <string>

namespace levora {

// Whether a program owns the X selection `prefix` + the default screen's number,
// the way X11 desktop services (a compositor, a tray) announce themselves.
// False off X11.
bool ScreenSelectionOwned(const std::string& prefix);

} // namespace levora
