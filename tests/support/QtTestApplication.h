#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace levora::testing {

// Timers and processEvents() need an application object; one lives for the
// run. Widget tests ask for a QApplication. It is never destroyed: at exit,
// Qt's own globals that it would tear down with it (the input devices a
// synthesized mouse event registers) may already be gone.
template <typename Application = QCoreApplication>
inline void EnsureQtApplication() {
    static int argc = 1;
    static char name[] = "levora-tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        new Application(argc, argv);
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
