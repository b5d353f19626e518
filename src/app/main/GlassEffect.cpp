/*
 * Applies a desktop glass or accent effect to the attached window, chosen by the Windows kind
 * computed once in the constructor. Each effect runs only when its hook is present; the Linux
 * version query always answers false.
 */
#include "app/main/GlassEffect.h"

#include <QWidget>

namespace levora {

GlassEffect::GlassEffect(const VersionAtLeast& atLeast, GlassPlatform platform)
    : WindowsKind(GetWindowsKind(atLeast)), Platform(std::move(platform)) {}

void GlassEffect::Apply() {
    // Calling Apply before Attach does nothing.
    if (Window == nullptr) {
        return;
    }
    switch (WindowsKind) {
    case 2:
    case 3:
        // The extend hook runs only when the composition query exists and returns true.
        if (Platform.CompositionEnabled && Platform.CompositionEnabled() &&
            Platform.ExtendFrameIntoClientArea) {
            Platform.ExtendFrameIntoClientArea(Window);
            Window->update();
        }
        break;
    case 4:
    case 5:
        if (Platform.SetAccent) {
            Platform.SetAccent(Window);
            Window->update();
        }
        break;
    default:
        break;
    }
}

bool LinuxVersionAtLeast(int, int) {
    return false;
}

} // namespace levora
