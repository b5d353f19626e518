/*
 * Defines the eight logging categories and routes the core's logging into them. ConnectCoreLog
 * installs Wants and Write as the core's log sink; both map the core's area to a category and its
 * level to a Qt message type, so the categories' rules alone decide what gets printed.
 */
#include "platform/common/LogCategories.h"

#include "core/common/Log.h"

// Critical only by default: warnings too stay quiet unless asked for.
Q_LOGGING_CATEGORY(levoraServer, "levora.server", QtCriticalMsg)
Q_LOGGING_CATEGORY(levoraAudio, "levora.audio", QtCriticalMsg)
Q_LOGGING_CATEGORY(levoraVolume, "levora.volume", QtCriticalMsg)
Q_LOGGING_CATEGORY(levoraSettings, "levora.settings", QtCriticalMsg)
Q_LOGGING_CATEGORY(levoraRecording, "levora.recording", QtCriticalMsg)
Q_LOGGING_CATEGORY(levoraTray, "levora.tray", QtCriticalMsg)
Q_LOGGING_CATEGORY(levoraShortcuts, "levora.shortcuts", QtCriticalMsg)
Q_LOGGING_CATEGORY(levoraApp, "levora.app", QtCriticalMsg)

namespace levora {

namespace {

// App and any value outside the enum fall through to the app category.
const QLoggingCategory& CategoryOf(LogArea area) {
    switch (area) {
    case LogArea::Server:
        return levoraServer();
    case LogArea::Audio:
        return levoraAudio();
    case LogArea::Volume:
        return levoraVolume();
    case LogArea::Settings:
        return levoraSettings();
    case LogArea::Recording:
        return levoraRecording();
    case LogArea::Tray:
        return levoraTray();
    case LogArea::Shortcuts:
        return levoraShortcuts();
    case LogArea::App:
        break;
    }
    return levoraApp();
}

// Warning and any unknown level map to QtWarningMsg.
QtMsgType TypeOf(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return QtDebugMsg;
    case LogLevel::Info:
        return QtInfoMsg;
    case LogLevel::Warning:
        break;
    }
    return QtWarningMsg;
}

// Lets the core ask first, so a message a quiet category would drop need not be built.
bool Wants(LogArea area, LogLevel level) {
    return CategoryOf(area).isEnabled(TypeOf(level));
}

void Write(LogArea area, LogLevel level, std::string_view message) {
    const QLoggingCategory& category = CategoryOf(area);
    // "%.*s" with the size prints exactly the view's bytes, since a string_view need not end in a
    // null.
    const int size = static_cast<int>(message.size());
    switch (level) {
    case LogLevel::Debug:
        qCDebug(category, "%.*s", size, message.data());
        break;
    case LogLevel::Info:
        qCInfo(category, "%.*s", size, message.data());
        break;
    case LogLevel::Warning:
        qCWarning(category, "%.*s", size, message.data());
        break;
    }
}

} // namespace

void ConnectCoreLog() {
    SetLogSink({.Wants = Wants, .Write = Write});
}

} // namespace levora
