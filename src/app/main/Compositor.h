#pragma once

namespace levora {

// True when the display is X11 and a compositing manager runs on it, so a
// window with an alpha channel shows its see-through pixels as such. Without
// one those pixels would show as black.
bool CompositorRunning();

} // namespace levora
