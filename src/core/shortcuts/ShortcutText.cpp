/*
 * Parses shortcut text into a virtual-key code plus modifier bits, and supplies the fixed list of
 * shortcuts the dialogs offer. TextToShortcut strips case-insensitive modifier prefixes with
 * TakePrefix. It then resolves what is left with KeyFromName, which tries a single letter or
 * digit, then the named-key table, then F1..F24.
 */
#include "core/shortcuts/ShortcutText.h"

#include <array>
#include <cctype>
#include <optional>

namespace levora {

namespace {

// Compares byte by byte after tolower. The cast to unsigned char keeps bytes above 0x7F defined
// for tolower.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Leaves text untouched when the prefix does not match, so the caller can try the next one.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (text.size() < prefix.size() || !EqualsIgnoringCase(text.substr(0, prefix.size()), prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

struct NamedKey {
    std::string_view Name;
    std::uint16_t Key;
};

// Named keys beyond letters, digits and function keys; a hand-edited
// settings file may hold any of them.
constexpr std::array<NamedKey, 15> kNamedKeys{{
    {"BkSp", kVkBack},
    {"Tab", 0x09},
    {"Esc", 0x1B},
    {"Enter", 0x0D},
    {"Space", 0x20},
    {"PgUp", 0x21},
    {"PgDn", 0x22},
    {"End", 0x23},
    {"Home", 0x24},
    {"Left", 0x25},
    {"Up", 0x26},
    {"Right", 0x27},
    {"Down", 0x28},
    {"Ins", kVkInsert},
    {"Del", kVkDelete},
}};

constexpr int kFunctionKeyCount = 24;

std::optional<std::uint16_t> KeyFromName(std::string_view name) {
    // A single character is uppercased first, so "m" gives 'M' (0x4D).
    if (name.size() == 1) {
        const auto c =
            static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return c; // letters and digits are their own virtual-key codes
        }
    }
    for (const NamedKey& named : kNamedKeys) {
        if (EqualsIgnoringCase(name, named.Name)) {
            return named.Key;
        }
    }
    if (name.size() > 1 && std::toupper(static_cast<unsigned char>(name[0])) == 'F') {
        for (int n = 1; n <= kFunctionKeyCount; ++n) {
            // Matching the exact decimal text rejects "F05" and "F25". "F" alone never reaches
            // here, since it is taken as the letter F.
            if (name.substr(1) == std::to_string(n)) {
                return static_cast<std::uint16_t>(kVkF1 + n - 1);
            }
        }
    }
    return std::nullopt;
}

} // namespace

Shortcut TextToShortcut(std::string_view text) {
    std::uint16_t shift = 0;
    // Prefixes may come in any order and may repeat; a repeated one sets the same bit again.
    while (true) {
        if (TakePrefix(text, "Shift+")) {
            shift |= kShortcutShift;
        } else if (TakePrefix(text, "Ctrl+")) {
            shift |= kShortcutCtrl;
        } else if (TakePrefix(text, "Alt+")) {
            shift |= kShortcutAlt;
        } else {
            break;
        }
    }
    const std::optional<std::uint16_t> key = KeyFromName(text);
    if (!key) {
        // An unknown key drops the modifiers too and returns the no-shortcut value; the empty text
        // also ends here.
        return {};
    }
    return {*key, shift};
}

const std::vector<std::string>& ShortcutList() {
    // Built once on the first call: 1 empty entry, 48 letter entries, 48 function-key entries and
    // 8 editing entries, 105 in all.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> entries{""};
        // D and K are left out of the letter shortcuts.
        for (const std::string prefix : {"Ctrl+", "Ctrl+Alt+"}) {
            for (char letter = 'A'; letter <= 'Z'; ++letter) {
                if (letter != 'D' && letter != 'K') {
                    entries.push_back(prefix + letter);
                }
            }
        }
        for (const std::string prefix : {"", "Ctrl+", "Shift+", "Shift+Ctrl+"}) {
            for (int n = 1; n <= 12; ++n) {
                entries.push_back(prefix + "F" + std::to_string(n));
            }
        }
        for (const char* entry : {"Ins", "Shift+Ins", "Ctrl+Ins", "Del", "Shift+Del", "Ctrl+Del",
                                  "Alt+BkSp", "Shift+Alt+BkSp"}) {
            entries.emplace_back(entry);
        }
        return entries;
    }();
    return list;
}

} // namespace levora
