#include "core/common/Log.h"

#include "CapturedLog.h"

#include <gtest/gtest.h>

namespace levora {
namespace {

// Log takes a callable that builds the message, and it calls that callable only when an installed
// sink wants the area and level.
TEST(Log, AMessageIsMadeOnlyWhenTheSinkWantsIt) {
    int made = 0;
    // Each message is a closure that counts how many times it was built.
    const auto message = [&made](const char* text) {
        return [&made, text] {
            ++made;
            return std::string(text);
        };
    };
    // No sink is installed yet, so nothing is built.
    Log(LogArea::Volume, LogLevel::Warning, message("before any sink"));
    {
        const testing::CapturedLog log(LogLevel::Warning);
        // Info is below the Warning threshold, so the sink declines it unbuilt.
        Log(LogArea::Volume, LogLevel::Info, message("quiet"));
        Log(LogArea::Volume, LogLevel::Warning, message("said"));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"said"});
    }
    Log(LogArea::Volume, LogLevel::Warning, message("after the sink went"));
    // Only "said" was ever built.
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace levora
