/*
 * Tests a shortcut against live key states: each modifier its Shift bits name must be down, and
 * then its main key.
 */
#include "app/shortcuts/ShortcutPress.h"

namespace levora {

bool IsShortcutDown(KeyState& keys, const Shortcut& shortcut) {
    const struct {
        std::uint16_t Bit;
        std::uint16_t Key;
    } modifiers[] = {
        {kShortcutShift, kVkShift}, {kShortcutAlt, kVkMenu}, {kShortcutCtrl, kVkControl}};
    for (const auto& modifier : modifiers) {
        // A bit not set in Shift skips its key, so that key's state is never read.
        if ((shortcut.Shift & modifier.Bit) != 0 && !keys.IsKeyDown(modifier.Key)) {
            return false;
        }
    }
    return keys.IsKeyDown(shortcut.Key);
}

} // namespace levora
