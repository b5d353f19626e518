#pragma once

#include <functional>
#include <string>
#include <vector>

namespace levora {

// A shortcut Levora asks the desktop to watch for it.
struct ShortcutRequest {
    std::string Id;
    std::string Description;      // shown in the desktop's own shortcut settings
    std::string PreferredTrigger; // "CTRL+ALT+m"; the desktop or its user may choose another
};

// What the desktop bound for one of Levora's shortcuts.
struct BoundShortcut {
    std::string Id;
    std::string TriggerDescription; // the desktop's own words, e.g. "Ctrl+Alt+M"; may be empty
};

// Shortcuts that the desktop watches whichever program has the focus: the
// global shortcuts service of Wayland desktops, where no program can read the
// keyboard of others. Every answer comes later, from the event loop.
class GlobalShortcuts {
public:
    struct Events {
        std::function<void()> Unavailable; // the desktop offers no such service
        std::function<void(const std::vector<BoundShortcut>&)> Bound;
        std::function<void()> Refused; // the user or the desktop declined
        std::function<void(const std::string& id)> Activated;
        std::function<void(const std::string& id)> Deactivated;
    };

    virtual ~GlobalShortcuts() = default;
    virtual void SetEvents(Events events) = 0;
    // Asks for exactly these shortcuts, in place of those asked for before.
    virtual void Bind(const std::vector<ShortcutRequest>& shortcuts) = 0;
};

} // namespace levora
