/*
 * Holds the single log sink in a function-local static and passes a message on only when both its
 * functions are set and it wants that area and level.
 */
#include "core/common/Log.h"

namespace levora {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
} // namespace

void SetLogSink(LogSink sink) {
    Sink() = sink;
}

bool LogWanted(LogArea area, LogLevel level) {
    const LogSink& sink = Sink();
    return sink.Wants != nullptr && sink.Write != nullptr && sink.Wants(area, level);
}

void Log(LogArea area, LogLevel level, std::string_view message) {
    const LogSink& sink = Sink();
    if (sink.Write != nullptr && LogWanted(area, level)) {
        sink.Write(area, level, message);
    }
}

} // namespace levora
