#pragma once

namespace levora {

// An XEmbedTrayCheck: true when an X11 panel's XEmbed tray (trayer and others)
// runs, that is owns the screen's tray selection.
bool XEmbedTrayRunning();

} // namespace levora
