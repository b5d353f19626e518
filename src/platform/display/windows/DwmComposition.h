#pragma once

namespace levora {

// Whether the desktop window manager composes the screen, so that a layered
// window's see-through pixels show what lies behind it.
bool DwmCompositionEnabled();

} // namespace levora
