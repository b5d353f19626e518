#pragma once

#include <functional>

namespace levora {

// Asks whether a compositing manager runs, so that a window with an alpha channel
// shows its see-through pixels as such; without one they would show as black.
using CompositorCheck = std::function<bool()>;

} // namespace levora
