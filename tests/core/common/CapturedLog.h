/*
 * Installs a log sink for the lifetime of the object. The sink passes messages at or above a
 * minimum level and collects each written text into a static vector. The sink lambdas capture
 * nothing and reach their state through function-local statics, so all instances share one level
 * and one line list. Copying is deleted, and the destructor installs an empty sink.
 */
#pragma once

#include "core/common/Log.h"

#include <string>
#include <vector>

namespace levora::testing {

// Keeps what the core logs at `least` and above while it lives, one line each.
class CapturedLog {
public:
    // Both statics are reset before the sink is installed, so lines and the level from an earlier
    // capture do not carry over.
    explicit CapturedLog(LogLevel least = LogLevel::Debug) {
        Least() = least;
        Lines().clear();
        SetLogSink({.Wants = [](LogArea, LogLevel level) { return level >= Least(); },
                    .Write = [](LogArea, LogLevel, std::string_view text) {
                        Lines().emplace_back(text);
                    }});
    }
    // Installing an empty sink means later Log calls find no sink, and their messages are not
    // built.
    ~CapturedLog() { SetLogSink({}); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The list outlives the object, since it is static.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static LogLevel& Least() {
        static LogLevel least = LogLevel::Debug;
        return least;
    }
};

} // namespace levora::testing
