#pragma once

#include <QObject>
#include <functional>

namespace levora {

// Turns every way of being told to end into one call on the main thread, so that
// each takes the same orderly path (settings saved, volume given back). This
// part hears the desktop session manager; a back end adds the system's own ways.
class SessionEnd : public QObject {
public:
    SessionEnd(std::function<void()> onEnd, QObject* parent);

protected:
    // Asks the program to end, from the main thread; `why` goes to the log.
    void End(const char* why);

private:
    std::function<void()> onEnd_;
};

} // namespace levora
