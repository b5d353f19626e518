#pragma once

#include "app/main/MainWindow.h"

#include <memory>

namespace levora {

// The back ends of the system Levora is built for, handed out to main.cpp in
// the order it asks. One implementation per system (posix/, windows/); the
// build picks the file.
class SystemBackends {
public:
    SystemBackends();
    ~SystemBackends();
    SystemBackends(const SystemBackends&) = delete;
    SystemBackends& operator=(const SystemBackends&) = delete;

    // Before the application object: false when another Levora runs for this
    // user, which is then asked to show its window where the system allows it.
    bool TakeInstance(int argc, char** argv);
    // Where the settings live, for every later LoadSettings / SaveSettings.
    void InstallSettings();
    // What the main window runs on.
    MainWindow::Services Services();
    // Once the window exists: the ways of being told to end or to show it. They
    // are heard while the returned object lives, which must end before the window.
    class Serving {
    public:
        virtual ~Serving() = default;
    };
    std::unique_ptr<Serving> Serve(MainWindow& window);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace levora
