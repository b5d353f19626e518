/*
 * Probes the two kinds of tray a desktop may offer. A StatusNotifierItem host is found by asking
 * the watcher on the session bus. An XEmbed tray is found by whether the X server reports an owner
 * for the default screen's tray selection.
 */
#include "platform/tray/TrayHosts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <string>

namespace levora {

namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
constexpr int kAnswerLimitMs = 1000;
} // namespace

bool StatusNotifierHostRunning() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Asked only when the watcher runs, so that the bus never starts one for us.
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(kWatcher).value()) {
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage answer = bus.call(get, QDBus::Block, kAnswerLimitMs);
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
           answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool XEmbedTrayRunning() {
    // Null when Qt does not run on its X11 platform, as under Wayland, so the check then answers
    // false without touching Xlib.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) {
        return false;
    }
    Display* display = x11->display();
    // The selection name carries the screen number, so screen 0 gives _NET_SYSTEM_TRAY_S0.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    // False for only_if_exists lets the server create the atom if no one has named it yet; such an
    // atom has no owner, so the answer is still false.
    const Atom atom = XInternAtom(display, selection.c_str(), False);
    return XGetSelectionOwner(display, atom) != None;
}

} // namespace levora
