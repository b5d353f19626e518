#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

namespace levora {

// The notification-area icon: added, changed and removed as a whole.
class TrayIcon {
public:
    struct Events {
        std::function<void()> LeftPress;
        std::function<void()> RightPress;
    };

    virtual ~TrayIcon() = default;
    virtual void SetEvents(Events events) = 0;
    virtual void Add(const QIcon& icon, const QString& tip) = 0;
    virtual void Modify(const QIcon& icon, const QString& tip) = 0;
    virtual void Delete() = 0;
};

// The desktop's notification area (QSystemTrayIcon: StatusNotifierItem or XEmbed).
std::unique_ptr<TrayIcon> MakeSystemTrayIcon();

} // namespace levora
