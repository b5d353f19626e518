#pragma once

#include "platform/shortcuts/GlobalShortcuts.h"

#include <QTimer>
#include <memory>
#include <vector>

namespace levora::testing {

// The desktop's global shortcuts service as a test plays it: every Bind is
// recorded, and the test answers through `events`. With `available` false it
// answers every Bind from the event loop that it does not exist.
struct FakeShortcutService {
    bool available = true;
    std::vector<std::vector<ShortcutRequest>> binds;
    GlobalShortcuts::Events events;
};

class FakeGlobalShortcuts : public GlobalShortcuts {
public:
    explicit FakeGlobalShortcuts(std::shared_ptr<FakeShortcutService> service)
        : service_(std::move(service)) {}
    void SetEvents(Events events) override { service_->events = std::move(events); }
    void Bind(const std::vector<ShortcutRequest>& shortcuts) override {
        service_->binds.push_back(shortcuts);
        if (!service_->available) {
            QTimer::singleShot(0, [service = service_] { service->events.Unavailable(); });
        }
    }

private:
    std::shared_ptr<FakeShortcutService> service_;
};

} // namespace levora::testing
