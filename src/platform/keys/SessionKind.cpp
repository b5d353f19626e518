/*
 * Counts the session as Wayland when WAYLAND_DISPLAY is set and non-empty, or XDG_SESSION_TYPE is
 * exactly "wayland"; an empty WAYLAND_DISPLAY falls through to the second test.
 */
#include "platform/keys/SessionKind.h"

#include <string_view>

namespace levora {

bool KeysOfOtherProgramsHidden(const EnvironmentReader& environment) {
    const char* waylandDisplay = environment("WAYLAND_DISPLAY");
    if (waylandDisplay != nullptr && *waylandDisplay != '\0') {
        return true;
    }
    const char* sessionType = environment("XDG_SESSION_TYPE");
    return sessionType != nullptr && std::string_view(sessionType) == "wayland";
}

} // namespace levora
