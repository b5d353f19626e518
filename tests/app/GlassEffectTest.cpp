/*
 * Checks which frame effect GlassEffect applies for each Windows version and composition state. An
 * injected version check stands in for the system, and injected effect calls record what they
 * would do.
 */
#include "QtTestApplication.h"
#include "app/main/GlassEffect.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace levora;

TEST(GlassEffect, EachSystemGetsItsOwnEffectAndLinuxNone) {
    levora::testing::EnsureQtApplication<QApplication>();
    struct Case {
        int major, minor;
        bool composition;
        const char* expected;
    };
    // The accent goes to 6.2 and later with or without composition, glass to 6.1 with composition,
    // and no effect to 6.0 or older.
    const Case cases[] = {{10, 0, true, "accent"}, {6, 2, false, "accent"}, {6, 1, true, "glass"},
                          {6, 0, false, ""},       {5, 1, true, ""},        {0, 0, true, ""}};
    for (const Case& c : cases) {
        std::string applied;
        // Answers whether the case's version is at least major.minor; for example, 6.1 asked about
        // 6.2 gives false.
        GlassEffect effect([&](int major, int minor) {
            return c.major > major || (c.major == major && c.minor >= minor);
        },
                           {.CompositionEnabled = [&] { return c.composition; },
                            .ExtendFrameIntoClientArea = [&](QWidget*) { applied += "glass"; },
                            .SetAccent = [&](QWidget*) { applied += "accent"; }});
        // Before Attach there is no window, so neither effect is called.
        effect.Apply(); // no window attached: nothing
        EXPECT_EQ(applied, "");
        QWidget window;
        effect.Attach(&window);
        effect.Apply();
        EXPECT_EQ(applied, c.expected) << c.major << "." << c.minor;
    }
    // With the Linux version check and no effect calls, WindowsKind is 0.
    EXPECT_EQ(GlassEffect(LinuxVersionAtLeast, {}).WindowsKind, 0);
}
