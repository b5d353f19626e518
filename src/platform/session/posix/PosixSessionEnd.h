#pragma once

#include "platform/session/SessionEnd.h"

class QSocketNotifier;

namespace levora {

// The session's end, and the signals SIGTERM, SIGINT and SIGHUP.
class PosixSessionEnd : public SessionEnd {
public:
    PosixSessionEnd(std::function<void()> onEnd, QObject* parent);
    ~PosixSessionEnd() override;
    PosixSessionEnd(const PosixSessionEnd&) = delete;
    PosixSessionEnd& operator=(const PosixSessionEnd&) = delete;

private:
    void OnSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace levora
