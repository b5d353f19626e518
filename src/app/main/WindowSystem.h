#pragma once

namespace levora {

// Whether the window system lets a program place its window, keep it above
// the others and read back where it is. X11 does; Wayland leaves all three to
// the compositor, and Qt there reports a place the window does not have.
bool ProgramPlacesItsWindow();

} // namespace levora
