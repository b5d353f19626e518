/*
 * Checks TextToShortcut, which parses a text such as "Shift+Ctrl+F5" into a key code plus a
 * modifier mask, and ShortcutList, the fixed list of offered texts. The list test runs every entry
 * back through TextToShortcut, so the two must agree on key names.
 */
#include "core/shortcuts/ShortcutText.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace levora;

namespace {
// Short aliases for the modifier bits, combined with | in the expected masks.
constexpr std::uint16_t S = kShortcutShift;
constexpr std::uint16_t A = kShortcutAlt;
constexpr std::uint16_t C = kShortcutCtrl;
} // namespace

// Function keys have consecutive codes: F1 is 0x70, so F12 is 0x7B and F24 is 0x87 (0x70 + 23).
// F25 gets no code and is rejected.
TEST(ShortcutText, ConvertsPrefixesInAnyOrderAndCaseAndKnownKeyNames) {
    const struct {
        const char* text;
        Shortcut expected;
    } cases[] = {
        {"", {}},
        {"Shift+Ctrl+F5", {0x74, S | C}},
        {"Ctrl+Shift+F5", {0x74, S | C}},
        {"ctrl+shift+f5", {0x74, S | C}},
        {"Alt+BkSp", {0x08, A}},
        {"Shift+Alt+BkSp", {0x08, S | A}},
        {"Ctrl+Alt+M", {'M', C | A}},
        {"ctrl+alt+m", {'M', C | A}},
        {"Ctrl+D", {'D', C}}, // not offered, but a valid text
        {"F1", {0x70, 0}},
        {"F12", {0x7B, 0}},
        {"f5", {0x74, 0}},
        {"F24", {0x87, 0}},
        {"Ins", {0x2D, 0}},
        {"Ctrl+Del", {0x2E, C}},
        {"Esc", {0x1B, 0}},
        {"Space", {0x20, 0}},
        {"Ctrl+7", {'7', C}},
        {"Ctrl+", {}},    // no key name
        {"Ctrl+Foo", {}}, // unknown key name: no modifiers either
        {"F25", {}},
        {"Ctrl+A ", {}}, // blanks are the caller's to remove
        {"Win+A", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToShortcut(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ShortcutText, TheListHasEveryEntryInOrderAndEachIsADistinctShortcut) {
    const std::vector<std::string>& list = ShortcutList();
    // ASSERT ends the test on a wrong size, so the indexing below never reads past the end.
    ASSERT_EQ(list.size(), 105U);
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[1], "Ctrl+A");
    EXPECT_EQ(list[4], "Ctrl+E"); // D skipped
    EXPECT_EQ(list[24], "Ctrl+Z");
    EXPECT_EQ(list[25], "Ctrl+Alt+A");
    EXPECT_EQ(list[35], "Ctrl+Alt+M");
    EXPECT_EQ(list[49], "F1");
    EXPECT_EQ(list[61], "Ctrl+F1");
    EXPECT_EQ(list[73], "Shift+F1");
    EXPECT_EQ(list[85], "Shift+Ctrl+F1");
    EXPECT_EQ(list[96], "Shift+Ctrl+F12");
    EXPECT_EQ(list[97], "Ins");
    EXPECT_EQ(list[104], "Shift+Alt+BkSp");

    std::set<std::pair<std::uint16_t, std::uint16_t>> seen;
    // The loop starts at 1 because entry 0 is the empty text, whose shortcut is all zero. A failed
    // insert means two texts give the same key and modifiers.
    for (size_t i = 1; i < list.size(); ++i) {
        const Shortcut shortcut = TextToShortcut(list[i]);
        EXPECT_NE(shortcut.Key, 0) << list[i];
        EXPECT_TRUE(seen.insert({shortcut.Key, shortcut.Shift}).second) << list[i];
    }
}
