#pragma once

namespace levora {

// A StatusNotifierItem host (KDE Plasma, the GNOME AppIndicator extension and
// most Wayland panels) is registered with the watcher on the session bus.
bool StatusNotifierHostRunning();

} // namespace levora
