/*
 * Borrows the X connection of the running Qt application instead of opening its own.
 */
#include "platform/display/x11/X11Selection.h"

#include <QGuiApplication>
#include <X11/Xlib.h>

namespace levora {

bool ScreenSelectionOwned(const std::string& prefix) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) {
        return false;
    }
    Display* display = x11->display();
    // Prefix "_NET_WM_CM_S" on screen 0 gives "_NET_WM_CM_S0".
    const std::string selection = prefix + std::to_string(DefaultScreen(display));
    // False creates the atom if it does not exist yet.
    const Atom atom = XInternAtom(display, selection.c_str(), False);
    return XGetSelectionOwner(display, atom) != None;
}

} // namespace levora
