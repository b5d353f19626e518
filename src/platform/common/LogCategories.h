#pragma once

#include <QLoggingCategory>

// One logging category per area. All are quiet by default, so nothing is printed
// while Levora runs normally; QT_LOGGING_RULES="levora.*=true" turns them all on
// (see the README for getting a log for a bug report).
Q_DECLARE_LOGGING_CATEGORY(levoraServer)    // levora.server: the sound server connection
Q_DECLARE_LOGGING_CATEGORY(levoraAudio)     // levora.audio: capture devices, outputs
Q_DECLARE_LOGGING_CATEGORY(levoraVolume)    // levora.volume: the master volume
Q_DECLARE_LOGGING_CATEGORY(levoraSettings)  // levora.settings: the settings file
Q_DECLARE_LOGGING_CATEGORY(levoraRecording) // levora.recording: recordings on disk
Q_DECLARE_LOGGING_CATEGORY(levoraTray)      // levora.tray: the notification-area icon
Q_DECLARE_LOGGING_CATEGORY(levoraShortcuts) // levora.shortcuts: the keyboard
Q_DECLARE_LOGGING_CATEGORY(levoraApp)       // levora.app: start, end, the instance lock

namespace levora {

// Sends what the core logs to these categories.
void ConnectCoreLog();

} // namespace levora
