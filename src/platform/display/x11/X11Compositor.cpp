/*
 * Asks whether anyone owns the default screen's _NET_WM_CM_S selection.
 */
#include "platform/display/x11/X11Compositor.h"

#include "platform/display/x11/X11Selection.h"

namespace levora {

bool X11CompositorRunning() {
    return ScreenSelectionOwned("_NET_WM_CM_S");
}

} // namespace levora
