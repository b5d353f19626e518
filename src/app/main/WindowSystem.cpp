/*
 * Answers from the Qt platform plugin's name: any name starting with "wayland" counts as Wayland.
 */
#include "app/main/WindowSystem.h"

#include <QGuiApplication>

namespace levora {

bool ProgramPlacesItsWindow() {
    // "wayland", "wayland-egl", ...
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace levora
