#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace levora {

// Turns the end of the desktop session and the signals SIGTERM, SIGINT and
// SIGHUP into one call on the main thread, so that every way of being told to
// end takes the same orderly path (settings saved, volume given back).
class SessionEnd : public QObject {
    Q_OBJECT
public:
    SessionEnd(std::function<void()> onEnd, QObject* parent);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void OnSignal();

    std::function<void()> onEnd_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace levora
