#include "platform/session/windows/WindowsSessionEnd.h"

#include <QCoreApplication>

#include <windows.h>

namespace levora {

WindowsSessionEnd::WindowsSessionEnd(std::function<void()> onEnd, QObject* parent)
    : SessionEnd(std::move(onEnd), parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsSessionEnd::~WindowsSessionEnd() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowsSessionEnd::nativeEventFilter(const QByteArray& eventType, void* message,
                                          qintptr* /*result*/) {
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const MSG* msg = static_cast<const MSG*>(message);
    // Every top-level window hears it; the end is taken once. A cancelled end
    // (wParam FALSE) leaves Levora running.
    if (msg->message == WM_ENDSESSION && msg->wParam != FALSE && !ended_) {
        ended_ = true;
        End("the Windows session ends");
    }
    return false;
}

} // namespace levora
