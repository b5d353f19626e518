#pragma once

#include "platform/tray/TrayIcon.h"

#include <memory>

namespace levora {

// The taskbar's notification area, through QSystemTrayIcon.
std::unique_ptr<TrayIcon> MakeWindowsTrayIcon();

} // namespace levora
