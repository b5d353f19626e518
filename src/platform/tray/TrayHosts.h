#pragma once

namespace levora {

// A StatusNotifierItem host (KDE Plasma, the GNOME AppIndicator extension and
// most Wayland panels) is registered with the watcher on the session bus.
bool StatusNotifierHostRunning();

// An XEmbed tray (X11 panels such as trayer) owns the screen's tray selection.
// False off X11.
bool XEmbedTrayRunning();

} // namespace levora
