/*
 * Tracks the mute and switch shortcuts registered with the desktop's global shortcut service.
 * Request sends the wanted triggers and resets each binding; the service's events then move State_
 * and record triggers and presses. The key poll drains presses through TakePress, while the
 * dialogs read BindingText. Bindings, kIds and kDescriptions share one order, that of Id, and
 * IndexOf and Find rely on it.
 */
#include "app/shortcuts/DesktopShortcuts.h"

#include "app/shortcuts/DesktopShortcutTexts.h"
#include "core/shortcuts/PortalTrigger.h"

#include <utility>

namespace levora {

namespace {
// The names the desktop knows Levora's shortcuts by, in the order of DesktopShortcuts::Id.
constexpr std::array<const char*, 2> kIds{"mute", "switch-setting"};
constexpr std::array<const char*, 2> kDescriptions{"MuteDescription", "SwitchDescription"};

size_t IndexOf(DesktopShortcuts::Id id) {
    return static_cast<size_t>(id);
}
} // namespace

DesktopShortcuts::DesktopShortcuts(GlobalShortcuts& service, Events events)
    : Service(service), Events_(std::move(events)) {
    // These callbacks capture this, so the object must outlive any callback from Service.
    Service.SetEvents({
        .Unavailable =
            [this] {
                State_ = State::Unavailable;
                Events_.Unavailable();
            },
        .Bound =
            [this](const std::vector<BoundShortcut>& bound) {
                State_ = State::Bound;
                // Shortcuts the desktop did not report keep the empty Trigger that Request gave
                // them, and BindingText shows them as not bound.
                for (const BoundShortcut& shortcut : bound) {
                    if (Binding* binding = Find(shortcut.Id)) {
                        binding->Trigger = shortcut.TriggerDescription;
                    }
                }
            },
        .Refused =
            [this] {
                State_ = State::Refused;
                Events_.Refused();
            },
        .Activated =
            [this](const std::string& id) {
                // Unknown ids are ignored. Pressed stays set until TakePress reads it, so a press
                // released before the next poll still counts.
                if (Binding* binding = Find(id)) {
                    binding->Held = true;
                    binding->Pressed = true;
                }
            },
        .Deactivated =
            [this](const std::string& id) {
                if (Binding* binding = Find(id)) {
                    binding->Held = false;
                }
            },
    });
}

void DesktopShortcuts::Request(const std::string& muteText, const std::string& switchText) {
    const std::array<std::string, 2> texts{muteText, switchText};
    // Returns early only when a request was made before and both texts repeat it; even a refused
    // or unavailable service is not asked again for the same texts.
    if (State_ != State::NotAsked && Bindings[0].AskedText == texts[0] &&
        Bindings[1].AskedText == texts[1]) {
        return;
    }
    std::vector<ShortcutRequest> requests;
    for (size_t i = 0; i < Bindings.size(); ++i) {
        Bindings[i] = Binding{};
        Bindings[i].AskedText = texts[i];
        const std::string trigger = PortalTrigger(texts[i]);
        // A text that PortalTrigger turns into nothing is recorded but not sent; Bind is still
        // called, with an empty list when neither text converts.
        if (!trigger.empty()) {
            requests.push_back(
                {kIds[i], Localized(TextById(DesktopShortcutTexts, kDescriptions[i])).toStdString(),
                 trigger});
        }
    }
    State_ = State::Asking;
    Service.Bind(requests);
}

bool DesktopShortcuts::TakePress(Id id) {
    Binding& binding = Bindings[IndexOf(id)];
    // A press and release between two polls gives true once and then false; a key held through
    // both polls gives true each time through Held.
    const bool pressed = std::exchange(binding.Pressed, false);
    return binding.Held || pressed;
}

QString DesktopShortcuts::BindingText(Id id) const {
    const Binding& binding = Bindings[IndexOf(id)];
    if (PortalTrigger(binding.AskedText).empty()) {
        return {};
    }
    const auto text = [](const char* textId) {
        return Localized(TextById(DesktopShortcutTexts, textId));
    };
    switch (State_) {
    case State::Asking:
        return text("Asking");
    case State::Refused:
        return text("NotBound");
    case State::Bound:
        if (!binding.Trigger) {
            return text("NotBound");
        }
        return binding.Trigger->empty()
                   ? text("NoKey")
                   : text("Bound").arg(QString::fromStdString(*binding.Trigger));
    case State::NotAsked:
    case State::Unavailable:
        break;
    }
    return {};
}

DesktopShortcuts::Binding* DesktopShortcuts::Find(const std::string& id) {
    for (size_t i = 0; i < kIds.size(); ++i) {
        if (id == kIds[i]) {
            return &Bindings[i];
        }
    }
    return nullptr;
}

} // namespace levora
