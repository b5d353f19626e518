/*
 * Puts the notification-area icon on the Windows taskbar through one QSystemTrayIcon that lives as
 * long as the object. Add sets the icon and tip through Modify before showing it. Delete only
 * hides it, so the next Add shows the same icon again. A left click (Trigger) calls LeftPress when
 * that event is set, and the context menu opens by itself.
 */
#include "platform/tray/windows/WindowsTrayIcon.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace levora {

namespace {
class WindowsTrayIcon : public TrayIcon {
public:
    WindowsTrayIcon() {
        QObject::connect(&icon_, &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger && events_.LeftPress) {
                                 events_.LeftPress();
                             }
                         });
    }
    void SetEvents(Events events) override { events_ = std::move(events); }
    void SetMenu(QMenu* menu) override { icon_.setContextMenu(menu); }
    bool IsAvailable() override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void Add(const QIcon& icon, const QString& tip) override {
        Modify(icon, tip);
        icon_.show();
    }
    void Modify(const QIcon& icon, const QString& tip) override {
        // Modified every shortcut tick: an unchanged icon is not sent to the shell again.
        if (icon.cacheKey() != iconKey_) {
            icon_.setIcon(icon);
            iconKey_ = icon.cacheKey();
        }
        if (tip != icon_.toolTip()) {
            icon_.setToolTip(tip);
        }
    }
    void Delete() override { icon_.hide(); }

private:
    QSystemTrayIcon icon_;
    // The cache key of the icon last handed to Qt; any other key means a different icon that must
    // be sent.
    qint64 iconKey_ = 0;
    Events events_;
};
} // namespace

std::unique_ptr<TrayIcon> MakeWindowsTrayIcon() {
    return std::make_unique<WindowsTrayIcon>();
}

} // namespace levora
