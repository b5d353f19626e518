#pragma once

#include <QCoreApplication>

namespace levora::testing {

// Timers and processEvents() need an application object; one lives for the run.
inline void EnsureQtApplication() {
    static int argc = 1;
    static char name[] = "levora-tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        static QCoreApplication application(argc, argv);
    }
}

} // namespace levora::testing
