/*
 * Answers whether a StatusNotifierItem host is registered. It first checks that the watcher's name
 * is owned on the session bus, then reads the watcher's IsStatusNotifierHostRegistered property
 * with a blocking call that waits at most kAnswerLimitMs.
 */
#include "platform/tray/StatusNotifierHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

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
    // An error reply, a timeout or an answer without arguments all count as no host; the
    // property's value comes wrapped in a D-Bus variant.
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
           answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace levora
