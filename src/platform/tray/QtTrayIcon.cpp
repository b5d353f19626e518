#include "platform/tray/TrayIcon.h"

#include <QSystemTrayIcon>

namespace levora {

namespace {
class QtTrayIcon : public TrayIcon {
public:
    QtTrayIcon() {
        QObject::connect(&icon_, &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             // The XEmbed icon reports presses; a StatusNotifierItem host reports
                             // its own clicks the same way.
                             if (reason == QSystemTrayIcon::Trigger && events_.LeftPress) {
                                 events_.LeftPress();
                             } else if (reason == QSystemTrayIcon::Context && events_.RightPress) {
                                 events_.RightPress();
                             }
                         });
    }
    void SetEvents(Events events) override { events_ = std::move(events); }
    void Add(const QIcon& icon, const QString& tip) override {
        Modify(icon, tip);
        icon_.show();
    }
    void Modify(const QIcon& icon, const QString& tip) override {
        // The window modifies the icon every shortcut tick; setting an unchanged icon
        // would still repaint it in the tray ten times a second.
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
    qint64 iconKey_ = 0;
    Events events_;
};
} // namespace

std::unique_ptr<TrayIcon> MakeSystemTrayIcon() {
    return std::make_unique<QtTrayIcon>();
}

} // namespace levora
