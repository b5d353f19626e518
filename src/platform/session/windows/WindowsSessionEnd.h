#pragma once

#include "platform/session/SessionEnd.h"

#include <QAbstractNativeEventFilter>

namespace levora {

// The session's end as Windows tells it: WM_ENDSESSION to a top-level window
// once the end is decided. The query before it (WM_QUERYENDSESSION) is Qt's,
// which asks the session manager part of the base class.
class WindowsSessionEnd : public SessionEnd, public QAbstractNativeEventFilter {
public:
    WindowsSessionEnd(std::function<void()> onEnd, QObject* parent);
    ~WindowsSessionEnd() override;
    WindowsSessionEnd(const WindowsSessionEnd&) = delete;
    WindowsSessionEnd& operator=(const WindowsSessionEnd&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool ended_ = false;
};

} // namespace levora
