#pragma once

#include <concepts>
#include <string_view>

namespace levora {

// The core logs nothing by itself: what it has to say goes to one sink that the
// program connects at start (the application: to its logging categories). Until
// then, and for every area and level the sink does not want, nothing is said and
// no message is made, so a quiet log costs a branch.

enum class LogArea { Server, Audio, Volume, Settings, Recording, Tray, Shortcuts, App };
enum class LogLevel { Debug, Info, Warning };

struct LogSink {
    bool (*Wants)(LogArea area, LogLevel level) = nullptr;
    void (*Write)(LogArea area, LogLevel level, std::string_view message) = nullptr;
};

// Once, at start, before any other thread runs.
void SetLogSink(LogSink sink);

bool LogWanted(LogArea area, LogLevel level);
void Log(LogArea area, LogLevel level, std::string_view message);

// Makes the message (a callable returning text) only when the sink wants it.
template <typename MakeMessage>
requires std::invocable<MakeMessage>
void Log(LogArea area, LogLevel level, MakeMessage&& message) {
    if (LogWanted(area, level)) {
        Log(area, level, std::string_view(message()));
    }
}

} // namespace levora
