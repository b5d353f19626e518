/*
 * Tests two sets of helpers that work on plain vectors. ToggleBinding and BoundSetting keep the
 * setting chosen for each output device. PlayingLeftAlone and PlayingNotLeftAlone split the
 * programs whose streams are playing into those on a given list and all the others. Each call gets
 * its data as arguments and shares no state with the others.
 */
#include "core/settings/LeftAlonePrograms.h"
#include "core/settings/OutputBindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace levora;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The calls trace every toggle rule. A device not yet bound is appended. The same device with
// another setting keeps its place and takes the newer description. The same device with the
// setting it already has is erased, and the other entries keep their order.
TEST(OutputBindings, ChoosingASettingBindsMovesOrRemovesTheDevicesBinding) {
    std::vector<OutputBinding> bindings;
    ToggleBinding(bindings, "speakers", "Speakers", 0);
    ToggleBinding(bindings, "headset", "Headset", 1);
    EXPECT_EQ(BoundSetting(bindings, "speakers"), 0);
    EXPECT_EQ(BoundSetting(bindings, "headset"), 1);
    EXPECT_EQ(BoundSetting(bindings, "hdmi"), std::nullopt);

    ToggleBinding(bindings, "headset", "USB Headset", 3); // moved; the newer name kept
    EXPECT_EQ(BoundSetting(bindings, "headset"), 3);
    // The count stays at 2 because a move replaces the entry rather than adding a second one.
    EXPECT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[1].Description, "USB Headset");

    ToggleBinding(bindings, "headset", "USB Headset", 3); // the checked setting again: unbound
    EXPECT_EQ(BoundSetting(bindings, "headset"), std::nullopt);
    EXPECT_THAT(bindings, ElementsAre(OutputBinding{"speakers", "Speakers", 0}));
}

TEST(LeftAlonePrograms, ProgramsAreHeldOnlyWhileAStreamOfThemPlays) {
    // A listed name matches either the application name or the binary name, whichever names the
    // stream.
    const std::vector<std::string> list{"Music Player", "game"};
    struct Case {
        const char* what;
        std::vector<PlaybackStream> streams;
        std::vector<std::string> held;
        std::vector<std::string> offered;
    };
    // Each stream is given as application name, binary name and paused flag. The binary name is
    // consulted only when the application name is empty, which is why "Game Launcher" is offered
    // although its binary is listed.
    const Case cases[] = {
        {"nothing plays", {}, {}, {}},
        {"a listed program plays", {{"Music Player", "player", false}}, {"Music Player"}, {}},
        {"paused, it holds nothing", {{"Music Player", "player", true}}, {}, {}},
        {"another program plays", {{"Firefox", "firefox", false}}, {}, {"Firefox"}},
        {"no application name: the binary names it",
         {{"", "game", false}, {"", "tool", false}},
         {"game"},
         {"tool"}},
        {"the application name wins over the binary", {{"Game Launcher", "game", false}}, {}, {"Game Launcher"}},
        {"several streams of one program name it once",
         {{"Firefox", "firefox", false}, {"Firefox", "firefox", false}, {"Music Player", "", false},
          {"Music Player", "", true}},
         {"Music Player"},
         {"Firefox"}},
        {"a stream without any name is nobody's", {{"", "", false}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayingLeftAlone(list, c.streams), c.held);
        EXPECT_EQ(PlayingNotLeftAlone(list, c.streams), c.offered);
    }
    // With an empty list nothing is ever held, whatever plays.
    EXPECT_THAT(PlayingLeftAlone({}, {{"Firefox", "", false}}), IsEmpty());
}
