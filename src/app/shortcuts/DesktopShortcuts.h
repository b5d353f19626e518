#pragma once

#include "platform/shortcuts/GlobalShortcuts.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace levora {

// The mute and setting-switch shortcuts as the desktop's global shortcuts
// service binds them. The key poll asks here whether a shortcut was pressed,
// so the rules of the poll hold for both ways: the mute toggles once per
// press, the switch waits a second between two switches while it is held.
class DesktopShortcuts {
public:
    enum class Id { Mute, Switch };
    enum class State { NotAsked, Asking, Bound, Refused, Unavailable };
    struct Events {
        std::function<void()> Unavailable;
        std::function<void()> Refused;
    };

    DesktopShortcuts(GlobalShortcuts& service, Events events);

    // Asks the desktop to bind these shortcut texts (empty: none), unless
    // they are what it was asked last.
    void Request(const std::string& muteText, const std::string& switchText);
    State CurrentState() const { return State_; }
    // True when the desktop reported the shortcut held at any moment since the last call.
    bool TakePress(Id id);
    // What the shortcut dialogs say about the desktop's binding; empty where
    // no desktop service is asked or no shortcut chosen.
    QString BindingText(Id id) const;

private:
    struct Binding {
        std::string AskedText;
        std::optional<std::string> Trigger; // the desktop's words; none when it bound none
        bool Held = false;
        bool Pressed = false; // since the last TakePress
    };
    Binding* Find(const std::string& id);

    GlobalShortcuts& Service;
    Events Events_;
    State State_ = State::NotAsked;
    std::array<Binding, 2> Bindings;
};

} // namespace levora
