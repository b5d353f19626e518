/*
 * Detects a compositor through ownership of the screen's _NET_WM_CM_S selection.
 */
#include "app/main/Compositor.h"

#include "platform/common/X11Selection.h"

namespace levora {

bool CompositorRunning() {
    return ScreenSelectionOwned("_NET_WM_CM_S");
}

} // namespace levora
