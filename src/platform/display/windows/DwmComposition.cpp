/*
 * Reports composition as off when the query itself fails, not only when it is disabled.
 */
#include "platform/display/windows/DwmComposition.h"

#include <windows.h>

#include <dwmapi.h>

namespace levora {

bool DwmCompositionEnabled() {
    BOOL enabled = FALSE;
    return SUCCEEDED(DwmIsCompositionEnabled(&enabled)) && enabled != FALSE;
}

} // namespace levora
