#pragma once

#include "platform/keys/KeyState.h"

namespace levora {

// The keyboard as GetAsyncKeyState sees it: a key counts while it is held.
class WindowsKeyState : public KeyState {
public:
    bool IsKeyDown(std::uint16_t virtualKey) override;
};

} // namespace levora
