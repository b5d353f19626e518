#include "platform/tray/StatusNotifierHost.h"
#include "platform/tray/TrayIcon.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace levora {

namespace {
class QtTrayIcon : public TrayIcon {
public:
    explicit QtTrayIcon(XEmbedTrayCheck xembedTrayRunning)
        : xembedTrayRunning_(std::move(xembedTrayRunning)) {}
    void SetEvents(Events events) override { events_ = std::move(events); }
    void SetMenu(QMenu* menu) override {
        menu_ = menu;
        if (icon_) {
            icon_->setContextMenu(menu);
        }
    }
    bool IsAvailable() override {
        if (!icon_) {
            return StatusNotifierHostRunning() || xembedTrayRunning_();
        }
        return statusNotifier_ ? StatusNotifierHostRunning() : xembedTrayRunning_();
    }
    void Add(const QIcon& icon, const QString& tip) override {
        if (!icon_) {
            Create();
        }
        Modify(icon, tip);
        icon_->show();
    }
    void Modify(const QIcon& icon, const QString& tip) override {
        if (!icon_) {
            return;
        }
        // The window modifies the icon every shortcut tick; setting an unchanged icon
        // would still repaint it in the tray ten times a second.
        if (icon.cacheKey() != iconKey_) {
            icon_->setIcon(icon);
            iconKey_ = icon.cacheKey();
        }
        if (tip != icon_->toolTip()) {
            icon_->setToolTip(tip);
        }
    }
    void Delete() override {
        if (icon_) {
            icon_->hide();
        }
    }

private:
    // Qt chooses between a StatusNotifierItem and an XEmbed icon once per
    // process, when it first looks, and keeps that choice. So it is made to
    // look only once a tray exists: a StatusNotifierItem host that comes after
    // a start without any tray is then still used. Qt takes the
    // StatusNotifierItem whenever a host is registered.
    void Create() {
        statusNotifier_ = StatusNotifierHostRunning();
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             // A press on the XEmbed icon, or a StatusNotifierItem's Activate.
                             // The menu opens by itself.
                             if (reason == QSystemTrayIcon::Trigger && events_.LeftPress) {
                                 events_.LeftPress();
                             }
                         });
        icon_->setContextMenu(menu_);
    }

    XEmbedTrayCheck xembedTrayRunning_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool statusNotifier_ = false;
    QPointer<QMenu> menu_;
    qint64 iconKey_ = 0;
    Events events_;
};
} // namespace

std::unique_ptr<TrayIcon> MakeSystemTrayIcon(XEmbedTrayCheck xembedTrayRunning) {
    return std::make_unique<QtTrayIcon>(std::move(xembedTrayRunning));
}

} // namespace levora
