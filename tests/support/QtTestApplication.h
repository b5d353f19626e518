#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace levora::testing {

// Timers and processEvents() need an application object; one lives for the
// run. Widget tests ask for a QApplication.
template <typename Application = QCoreApplication>
inline void EnsureQtApplication() {
    static int argc = 1;
    static char name[] = "levora-tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        static Application application(argc, argv);
    }
}

// Runs the event loop until `done` holds or `limitMs` pass; returns done().
inline bool RunEventsUntil(const std::function<bool()>& done, qint64 limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return done();
}

} // namespace levora::testing
