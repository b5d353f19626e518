#pragma once

#include "platform/desktop/DesktopOpener.h"
#include "platform/keys/KeyState.h"
#include "platform/tray/TrayIcon.h"

#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <set>

namespace levora::testing {

// Keys a test holds down.
struct FakeKeyboard {
    std::set<std::uint16_t> held;
    void Press(std::initializer_list<std::uint16_t> keys) { held.insert(keys); }
    void ReleaseAll() { held.clear(); }
};

class FakeKeyState : public KeyState {
public:
    explicit FakeKeyState(std::shared_ptr<FakeKeyboard> keyboard)
        : keyboard_(std::move(keyboard)) {}
    bool IsKeyDown(std::uint16_t virtualKey) override {
        return keyboard_->held.count(virtualKey) != 0;
    }

private:
    std::shared_ptr<FakeKeyboard> keyboard_;
};

// What the tray shows, and the presses a test makes on it. `available` false
// plays a desktop without a tray (an added icon is then seen nowhere).
struct FakeTray {
    bool available = true;
    bool shown = false;
    int adds = 0;
    int modifies = 0;
    QIcon icon;
    QString tip;
    QMenu* menu = nullptr;
    TrayIcon::Events events;
};

class FakeTrayIcon : public TrayIcon {
public:
    explicit FakeTrayIcon(std::shared_ptr<FakeTray> tray) : tray_(std::move(tray)) {}
    void SetEvents(Events events) override { tray_->events = std::move(events); }
    void SetMenu(QMenu* menu) override { tray_->menu = menu; }
    bool IsAvailable() override { return tray_->available; }
    void Add(const QIcon& icon, const QString& tip) override {
        ++tray_->adds;
        tray_->shown = true;
        tray_->icon = icon;
        tray_->tip = tip;
    }
    void Modify(const QIcon& icon, const QString& tip) override {
        ++tray_->modifies;
        tray_->icon = icon;
        tray_->tip = tip;
    }
    void Delete() override { tray_->shown = false; }

private:
    std::shared_ptr<FakeTray> tray_;
};

// Records what was asked to open; `handled` false plays a desktop without a
// handler. A missing document is not opened, as by the system's opener.
struct FakeDesktop {
    bool handled = true;
    QStringList opened;
};

class FakeDesktopOpener : public DesktopOpener {
public:
    explicit FakeDesktopOpener(std::shared_ptr<FakeDesktop> desktop)
        : desktop_(std::move(desktop)) {}
    bool Open(const QUrl& url) override {
        desktop_->opened.append(url.toString());
        return desktop_->handled && (!url.isLocalFile() || QFileInfo::exists(url.toLocalFile()));
    }

private:
    std::shared_ptr<FakeDesktop> desktop_;
};

} // namespace levora::testing
