/*
 * Checks WithArguments, which replaces %N in a text with the Nth argument.
 */
#include "core/common/UserText.h"

#include <gtest/gtest.h>

using namespace levora;

TEST(WithArguments, FillsEachPlaceholderOnceInOnePass) {
    // Inserted text is not rescanned, numbering sets the order, a % not followed by a numbered
    // argument stays as it is, and a missing argument leaves its placeholder in place.
    const struct {
        const char* text;
        std::initializer_list<std::string> arguments;
        const char* expected;
    } cases[] = {
        {"%1 行目を解釈できません", {"3"}, "3 行目を解釈できません"},
        {"file %1 (%2)", {"\"a%2b\"", "c%1"}, "file \"a%2b\" (c%1)"}, // arguments stay as given
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"100% sure: %1%", {"x"}, "100% sure: x%"},
        {"%1 and %3", {"a"}, "a and %3"}, // nothing to put there
        {"ends with %", {"a"}, "ends with %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithArguments(c.text, c.arguments), c.expected) << c.text;
    }
}
