/*
 * Checks that GetWindowsKind turns a "version at least" predicate into a numeric kind.
 */
#include "core/common/WindowsKind.h"

#include <gtest/gtest.h>

using namespace levora;

TEST(GetWindowsKind, ClassifiesBySystemVersion) {
    struct Case {
        int major, minor;
        int32_t kind;
    };
    const Case cases[] = {{10, 0, 5}, {6, 3, 5}, {6, 2, 4}, {6, 1, 3}, {6, 0, 2},
                          {5, 2, 1}, {5, 1, 1}, {5, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        // The predicate answers whether the case's version is at or above major.minor. For
        // example, 6.2 passes (6, 1) but fails (6, 3).
        const auto system = [&](int major, int minor) {
            return c.major > major || (c.major == major && c.minor >= minor);
        };
        EXPECT_EQ(GetWindowsKind(system), c.kind) << c.major << "." << c.minor;
    }
    // A predicate that is never true gives kind 0.
    EXPECT_EQ(GetWindowsKind([](int, int) { return false; }), 0); // Linux
}
