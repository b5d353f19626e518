/*
 * Checks that PortalTrigger turns a shortcut text into a trigger string: the modifiers come in the
 * order CTRL, ALT, SHIFT whatever the input order or case, then the key's XKB name follows. Any
 * text that names no shortcut gives an empty result.
 */
#include "core/shortcuts/PortalTrigger.h"

#include "core/shortcuts/ShortcutText.h"

#include <gtest/gtest.h>

using namespace levora;

TEST(PortalTrigger, ModifiersInOneOrderThenTheKeysXkbName) {
    const struct {
        const char* text;
        const char* trigger;
    } cases[] = {
        {"Ctrl+Alt+M", "CTRL+ALT+m"},
        {"ctrl+alt+m", "CTRL+ALT+m"},
        {"Shift+Ctrl+F5", "CTRL+SHIFT+F5"},
        {"Ctrl+Shift+F5", "CTRL+SHIFT+F5"},
        {"F12", "F12"},
        {"Shift+Ins", "SHIFT+Insert"},
        {"Ctrl+Del", "CTRL+Delete"},
        {"Shift+Alt+BkSp", "ALT+SHIFT+BackSpace"},
        // Names only a hand-edited settings file holds.
        {"Ctrl+7", "CTRL+7"},
        {"Esc", "Escape"},
        {"Alt+Space", "ALT+space"},
        {"PgUp", "Prior"},
        {"F24", "F24"},
        // No shortcut.
        {"", ""},
        {"Ctrl+", ""},
        {"Ctrl+Foo", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortalTrigger(c.text), c.trigger) << c.text;
    }
}

TEST(PortalTrigger, EveryOfferedShortcutHasATrigger) {
    // Only the empty first entry may give an empty trigger, and every other offered text must map
    // to a non-empty one.
    for (const std::string& text : ShortcutList()) {
        EXPECT_EQ(PortalTrigger(text).empty(), text.empty()) << text;
    }
}
