#include "platform/keys/x11/X11KeyState.h"

#include "platform/common/LogCategories.h"
#include "platform/keys/x11/VirtualKeySymbols.h"

#include <X11/Xlib.h>

namespace levora {

void X11KeyState::DisplayCloser::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

X11KeyState::X11KeyState() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        qCWarning(levoraShortcuts, "no X display (%s): every key reads as up",
                  XDisplayName(nullptr));
    }
}

bool X11KeyState::IsKeyDown(std::uint16_t virtualKey) {
    if (!display_) {
        return false;
    }
    char keys[32] = {};
    if (XQueryKeymap(display_.get(), keys) == 0) {
        return false;
    }
    // The keyboard map can change while Levora runs, so the key codes are
    // looked up for each test.
    for (const unsigned long symbol : KeySymbolsOf(virtualKey)) {
        const KeyCode code = XKeysymToKeycode(display_.get(), symbol);
        if (code != 0 && (static_cast<unsigned char>(keys[code / 8]) & (1U << (code % 8))) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace levora
