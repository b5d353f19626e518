#pragma once

#include <QCoreApplication>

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

} // namespace levora::testing
