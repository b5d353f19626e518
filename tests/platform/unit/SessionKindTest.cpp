/*
 * Checks that keys of other programs count as hidden only when the environment shows a Wayland
 * session, either by a WAYLAND_DISPLAY value or by XDG_SESSION_TYPE.
 */
#include "platform/keys/SessionKind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace levora;

TEST(SessionKind, OnlyAWaylandSessionHidesTheKeysOfOtherPrograms) {
    const struct {
        std::map<std::string, std::string> environment;
        bool hidden;
    } cases[] = {
        {{}, false},
        {{{"XDG_SESSION_TYPE", "x11"}}, false},
        {{{"WAYLAND_DISPLAY", ""}, {"XDG_SESSION_TYPE", "tty"}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"XDG_SESSION_TYPE", "wayland"}}, true},
    };
    for (const auto& c : cases) {
        // Names absent from the case's map read as null, the way an unset variable does.
        const auto reader = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(KeysOfOtherProgramsHidden(reader), c.hidden);
    }
}
