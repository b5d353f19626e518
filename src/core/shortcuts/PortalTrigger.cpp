/*
 * Turns a stored shortcut text into a global-shortcut trigger. TextToShortcut parses the text and
 * KeyNameOf names the key. The modifiers present are then prefixed in the fixed order CTRL, ALT,
 * SHIFT, whatever their order in the text.
 */
#include "core/shortcuts/PortalTrigger.h"

#include "core/shortcuts/ShortcutText.h"

#include <array>
#include <cstdint>

namespace levora {

namespace {

struct KeyName {
    std::uint16_t Key;
    const char* Name;
};

// The xkbcommon names of the keys a shortcut text can name, beyond letters,
// digits and function keys.
constexpr std::array<KeyName, 15> kKeyNames{{
    {kVkBack, "BackSpace"},
    {0x09, "Tab"},
    {0x0D, "Return"},
    {0x1B, "Escape"},
    {0x20, "space"},
    {0x21, "Prior"},
    {0x22, "Next"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left"},
    {0x26, "Up"},
    {0x27, "Right"},
    {0x28, "Down"},
    {kVkInsert, "Insert"},
    {kVkDelete, "Delete"},
}};

std::string KeyNameOf(std::uint16_t key) {
    if (key >= 'A' && key <= 'Z') {
        return std::string(1,
                           static_cast<char>(key - 'A' + 'a')); // keysyms of letters are lower case
    }
    if (key >= '0' && key <= '9') {
        return std::string(1, static_cast<char>(key));
    }
    // Covers F1..F24, the same count the shortcut parser accepts; key 0x74 gives 0x74-0x70+1 = 5,
    // so "F5".
    if (key >= kVkF1 && key < kVkF1 + 24) {
        return "F" + std::to_string(key - kVkF1 + 1);
    }
    for (const KeyName& named : kKeyNames) {
        if (named.Key == key) {
            return named.Name;
        }
    }
    // A key with no name here gives the empty name, so no trigger is built.
    return {};
}

} // namespace

std::string PortalTrigger(std::string_view shortcutText) {
    const Shortcut shortcut = TextToShortcut(shortcutText);
    const std::string key = KeyNameOf(shortcut.Key);
    // This also catches the no-shortcut value: its key 0 has no name, so modifiers alone never
    // produce a trigger.
    if (key.empty()) {
        return {};
    }
    std::string trigger;
    for (const auto& [bit, name] :
         {std::pair{kShortcutCtrl, "CTRL+"}, std::pair{kShortcutAlt, "ALT+"},
          std::pair{kShortcutShift, "SHIFT+"}}) {
        if ((shortcut.Shift & bit) != 0) {
            trigger += name;
        }
    }
    return trigger + key;
}

} // namespace levora
