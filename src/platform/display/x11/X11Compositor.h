#pragma once

namespace levora {

// A CompositorCheck: true when the display is X11 and a compositing manager runs
// on it (it owns the _NET_WM_CM selection of the screen).
bool X11CompositorRunning();

} // namespace levora
