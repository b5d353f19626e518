#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace levora {

// Modifier bits of a shortcut, in the order the key poll tests them.
inline constexpr std::uint16_t kShortcutShift = 1;
inline constexpr std::uint16_t kShortcutAlt = 2;
inline constexpr std::uint16_t kShortcutCtrl = 4;

// Windows virtual-key codes: the key codes shortcuts are stored and compared in.
inline constexpr std::uint16_t kVkBack = 0x08;
inline constexpr std::uint16_t kVkShift = 0x10;
inline constexpr std::uint16_t kVkControl = 0x11;
inline constexpr std::uint16_t kVkMenu = 0x12; // Alt
inline constexpr std::uint16_t kVkInsert = 0x2D;
inline constexpr std::uint16_t kVkDelete = 0x2E;
inline constexpr std::uint16_t kVkF1 = 0x70;

// A key with the modifiers that must be held with it; key 0 means no shortcut.
struct Shortcut {
    std::uint16_t Key = 0;
    std::uint16_t Shift = 0;
    bool IsNone() const { return Key == 0 && Shift == 0; }
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// "Shift+", "Ctrl+" and "Alt+" prefixes (any order, any case) followed by a
// key name ("A", "F1", "Ins", "BkSp", ...; any case). The empty text and an
// unknown key name give no shortcut.
Shortcut TextToShortcut(std::string_view text);

// The shortcuts the dialogs offer, the empty entry first (105 entries).
const std::vector<std::string>& ShortcutList();

} // namespace levora
