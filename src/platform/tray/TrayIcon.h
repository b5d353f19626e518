#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class QMenu;

namespace levora {

// The notification-area icon: added, changed and removed as a whole.
class TrayIcon {
public:
    struct Events {
        std::function<void()> LeftPress;
    };

    virtual ~TrayIcon() = default;
    virtual void SetEvents(Events events) = 0;
    // The menu the icon opens; the desktop's panel may show it itself.
    virtual void SetMenu(QMenu* menu) = 0;
    // Whether the desktop shows tray icons now. Without a tray an added icon
    // is seen nowhere; a tray may come and go while Levora runs.
    virtual bool IsAvailable() = 0;
    virtual void Add(const QIcon& icon, const QString& tip) = 0;
    virtual void Modify(const QIcon& icon, const QString& tip) = 0;
    virtual void Delete() = 0;
};

// Asks whether an X11 panel's XEmbed tray runs; off X11 there is none.
using XEmbedTrayCheck = std::function<bool()>;

// The desktop's notification area (QSystemTrayIcon: StatusNotifierItem or XEmbed).
std::unique_ptr<TrayIcon> MakeSystemTrayIcon(XEmbedTrayCheck xembedTrayRunning);

} // namespace levora
