/*
 * Maps a Windows virtual-key code to the X keysyms whose keycodes X11KeyState looks for in the
 * keymap; a code without an entry gives an empty list, which reads as up.
 */
#include "platform/keys/x11/VirtualKeySymbols.h"

#include "core/shortcuts/ShortcutText.h"

#include <X11/keysym.h>

namespace levora {

std::vector<unsigned long> KeySymbolsOf(std::uint16_t virtualKey) {
    const unsigned long key = virtualKey;
    if (key >= 'A' && key <= 'Z') {
        // Letters map to the lowercase keysyms, which run contiguously: 'C' (0x43) gives XK_a + 2,
        // which is XK_c.
        return {XK_a + (key - 'A')};
    }
    if (key >= '0' && key <= '9') {
        return {XK_0 + (key - '0')};
    }
    // Covers F1 to F24: kVkF1 + 23 gives XK_F1 + 23, which is XK_F24.
    if (key >= kVkF1 && key < kVkF1 + 24UL) {
        return {XK_F1 + (key - kVkF1)};
    }
    switch (virtualKey) {
    case kVkShift:
        return {XK_Shift_L, XK_Shift_R};
    case kVkControl:
        return {XK_Control_L, XK_Control_R};
    case kVkMenu:
        // Meta_L is included so that a left Alt key the keyboard map reports as Meta also counts.
        return {XK_Alt_L, XK_Alt_R, XK_Meta_L};
    case kVkBack:
        return {XK_BackSpace};
    case 0x09:
        return {XK_Tab};
    case 0x0D:
        return {XK_Return};
    case 0x1B:
        return {XK_Escape};
    case 0x20:
        return {XK_space};
    case 0x21:
        return {XK_Prior};
    case 0x22:
        return {XK_Next};
    case 0x23:
        return {XK_End};
    case 0x24:
        return {XK_Home};
    case 0x25:
        return {XK_Left};
    case 0x26:
        return {XK_Up};
    case 0x27:
        return {XK_Right};
    case 0x28:
        return {XK_Down};
    case kVkInsert:
        return {XK_Insert};
    case kVkDelete:
        return {XK_Delete};
    default:
        return {};
    }
}

} // namespace levora
