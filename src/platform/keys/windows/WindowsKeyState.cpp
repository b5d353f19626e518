#include "platform/keys/windows/WindowsKeyState.h"

#include <windows.h>

namespace levora {

bool WindowsKeyState::IsKeyDown(std::uint16_t virtualKey) {
    // The high bit is "down now"; the low bit (pressed since the last call) is
    // shared with every other caller and means nothing here.
    return (static_cast<unsigned short>(GetAsyncKeyState(virtualKey)) & 0x8000U) != 0;
}

} // namespace levora
