/*
 * Checks ownership of the screen's XEmbed tray selection through the shared X11 selection helper.
 */
#include "platform/tray/x11/XEmbedTray.h"

#include "platform/display/x11/X11Selection.h"

namespace levora {

bool XEmbedTrayRunning() {
    return ScreenSelectionOwned("_NET_SYSTEM_TRAY_S");
}

} // namespace levora
