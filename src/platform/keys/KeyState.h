#pragma once

#include <cstdint>

namespace levora {

// The physical state of the keyboard, whichever program has the focus.
// Keys are Windows virtual-key codes (letters, digits, F1..F24, the named
// keys of shortcut texts, and Shift, Ctrl and Alt).
class KeyState {
public:
    virtual ~KeyState() = default;
    // True while the key is held down; false for a key the keyboard lacks.
    virtual bool IsKeyDown(std::uint16_t virtualKey) = 0;
};

} // namespace levora
