/*
 * Binds global shortcuts through the desktop portal's GlobalShortcuts interface over D-Bus. Bind
 * stores the wanted list and, when idle, StartBinding closes any old session and calls
 * CreateSession. The Response signal on that request leads RequestAnswered to BindInSession, and
 * the BindShortcuts Response ends in the Bound event. Step_ and Calls track the one request under
 * way: FinishStep bumps Calls so late method replies are dropped, and Rebind makes a Bind that
 * arrives mid-step restart once the step answers. Activated and Deactivated are passed on only for
 * the current session's path.
 */
#include "platform/shortcuts/portal/PortalGlobalShortcuts.h"

#include "platform/common/LogCategories.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <utility>

namespace levora {

// One entry of the portal's shortcut lists, a(sa{sv}).
struct PortalShortcutEntry {
    QString Id;
    // Holds description and preferred_trigger when sent, and trigger_description when read back
    // from the portal.
    QVariantMap Properties;
};

// Writes the entry as a D-Bus structure of a string and a dictionary; operator>> below must read
// the fields in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry) {
    argument.beginStructure();
    argument << entry.Id << entry.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry) {
    argument.beginStructure();
    argument >> entry.Id >> entry.Properties;
    argument.endStructure();
    return argument;
}

} // namespace levora

// Lets QVariant hold the entry, which qDBusRegisterMetaType needs before it can register it.
Q_DECLARE_METATYPE(levora::PortalShortcutEntry)

namespace levora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// The portal documents the session handle as a string; some send an object path.
QString PathOf(const QVariant& value) {
    // Accepting both forms lets the session path compare equal with the paths in Activated and
    // Deactivated signals.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

std::vector<BoundShortcut> BoundShortcutsOf(const QVariantMap& results) {
    std::vector<BoundShortcut> bound;
    // qdbus_cast decodes the a(sa{sv}) list through the operators above.
    const auto entries =
        qdbus_cast<QList<PortalShortcutEntry>>(results.value(QStringLiteral("shortcuts")));
    for (const PortalShortcutEntry& entry : entries) {
        bound.push_back(
            {entry.Id.toStdString(), entry.Properties.value(QStringLiteral("trigger_description"))
                                         .toString()
                                         .toStdString()});
    }
    return bound;
}

} // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QString busAddress)
    : BusAddress(std::move(busAddress)) {
    // Registered in the constructor, before any call sends or receives these types.
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    // The signal slots name this type; D-Bus finds it by that name only once it is registered.
    qRegisterMetaType<QDBusObjectPath>();
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    CloseSession();
    // Only a private connection made by connectToBus is dropped; the shared session bus stays open
    // for the rest of the program.
    if (Bus && !BusAddress.isEmpty()) {
        QDBusConnection::disconnectFromBus(Bus->name());
    }
}

void PortalGlobalShortcuts::SetEvents(Events events) {
    Events_ = std::move(events);
}

bool PortalGlobalShortcuts::Connect() {
    if (!Bus) {
        // An empty address means the shared session bus. Otherwise a private connection is opened
        // whose name includes this object's address, so two instances never share one.
        Bus = BusAddress.isEmpty()
                  ? QDBusConnection::sessionBus()
                  : QDBusConnection::connectToBus(
                        BusAddress,
                        QStringLiteral("levora-portal-%1").arg(reinterpret_cast<quintptr>(this)));
        // Listening is true only if the bus is up and both signal subscriptions succeed. This runs
        // once, since Bus is set from then on, and later calls return the stored result.
        Listening =
            Bus->isConnected() &&
            Bus->connect(
                kService, kObject, kInterface, QStringLiteral("Activated"), this,
                SLOT(ShortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap))) &&
            Bus->connect(
                kService, kObject, kInterface, QStringLiteral("Deactivated"), this,
                SLOT(ShortcutDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    }
    return Listening;
}

void PortalGlobalShortcuts::Bind(const std::vector<ShortcutRequest>& shortcuts) {
    // The newest list is always kept, so a Bind during a step replaces any list queued earlier.
    Wanted = shortcuts;
    if (Step_ != Step::Idle) {
        Rebind = true; // once the step under way has answered
        return;
    }
    StartBinding();
}

void PortalGlobalShortcuts::StartBinding() {
    Rebind = false;
    // Each binding starts a fresh session; closing the old one stops its shortcuts from being
    // passed on.
    CloseSession();
    if (!Connect()) {
        qCInfo(levoraShortcuts, "no session bus to reach the desktop portal on");
        ReportUnavailable();
        return;
    }
    if (Wanted.empty()) {
        // Posted to the event loop so Bound arrives later, like every other answer, and never from
        // inside Bind.
        QTimer::singleShot(0, this, [this] { Events_.Bound({}); });
        return;
    }
    // Two tokens are used: handle_token names the request whose Response is awaited, and
    // session_handle_token names the session.
    const QString token = NewToken();
    CallPortal(QStringLiteral("CreateSession"),
               {QVariantMap{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("session_handle_token"), NewToken()}}},
               Step::CreatingSession, token);
}

void PortalGlobalShortcuts::BindInSession() {
    QList<PortalShortcutEntry> entries;
    for (const ShortcutRequest& request : Wanted) {
        QVariantMap properties{
            {QStringLiteral("description"), QString::fromStdString(request.Description)}};
        // An empty preferred trigger is left out of the properties entirely.
        if (!request.PreferredTrigger.empty()) {
            properties.insert(QStringLiteral("preferred_trigger"),
                              QString::fromStdString(request.PreferredTrigger));
        }
        entries.append({QString::fromStdString(request.Id), properties});
    }
    const QString token = NewToken();
    CallPortal(QStringLiteral("BindShortcuts"),
               {QVariant::fromValue(QDBusObjectPath(SessionPath)), QVariant::fromValue(entries),
                QString(), QVariantMap{{QStringLiteral("handle_token"), token}}},
               Step::Binding, token);
}

void PortalGlobalShortcuts::CallPortal(const QString& method, const QVariantList& arguments,
                                       Step step, const QString& token) {
    // Step_ is set before the call, so a Bind arriving meanwhile is queued through Rebind.
    Step_ = step;
    // Listened to before the call: the answer may come before the call returns.
    AwaitResponse(RequestPathFor(token));
    // Numbers this call; the reply handler ignores a reply whose number is no longer current.
    const int call = ++Calls;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kObject, kInterface, method);
    message.setArguments(arguments);
    // The watcher is parented to this object and is deleted once its call has finished.
    auto* watcher = new QDBusPendingCallWatcher(Bus->asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, call, step, method](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // Calls moves on in FinishStep and in every later CallPortal, so a reply arriving
                // after the Response signal or after a newer call is ignored.
                if (call != Calls) {
                    return; // answered already
                }
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                // A successful reply carries only the request path; the answer itself comes later
                // through the Response signal.
                if (!reply.isError()) {
                    // Portals before version 0.9 choose the request's path themselves.
                    if (reply.value().path() != AwaitedPath) {
                        AwaitResponse(reply.value().path());
                    }
                    return;
                }
                qCInfo(levoraShortcuts, "the desktop portal answered %s with %s: %s",
                       qUtf8Printable(method), qUtf8Printable(reply.error().name()),
                       qUtf8Printable(reply.error().message()));
                // A failed call ends the step, so nothing keeps waiting for a Response that will
                // not come.
                FinishStep();
                // No portal, or one without global shortcuts, cannot create a session.
                if (step == Step::CreatingSession) {
                    // A pending rebind is dropped here, and Unavailable is reported instead.
                    Rebind = false;
                    ReportUnavailable();
                } else if (Rebind) {
                    StartBinding();
                } else {
                    CloseSession();
                    Events_.Refused();
                }
            });
}

void PortalGlobalShortcuts::RequestAnswered(uint response, const QVariantMap& results) {
    // Only a Response on the request path now awaited counts; signals from older requests and
    // direct calls are ignored.
    if (!calledFromDBus() || message().path() != AwaitedPath) {
        return;
    }
    const Step step = Step_;
    // The step ends before any follow-up, so StartBinding or BindInSession below begins from Idle
    // with a new call number.
    FinishStep();
    if (step == Step::CreatingSession && response == 0) {
        // Taken only from a successful CreateSession. It is stored even when a rebind follows, so
        // the CloseSession in StartBinding closes it.
        SessionPath = PathOf(results.value(QStringLiteral("session_handle")));
    }
    if (Rebind) {
        StartBinding(); // what was asked for meanwhile replaces this answer
        return;
    }
    // A non-zero response is refused, and so is a successful CreateSession that carried no session
    // handle.
    if (response != 0 || (step == Step::CreatingSession && SessionPath.isEmpty())) {
        qCInfo(levoraShortcuts, "the desktop portal declined the shortcuts (response %u)",
               response);
        CloseSession();
        Events_.Refused(); // 1: the user cancelled; 2: the desktop ended it otherwise
        return;
    }
    if (step == Step::CreatingSession) {
        BindInSession();
        return;
    }
    // This is the BindShortcuts answer: the shortcuts the desktop bound, which may differ from
    // those asked for.
    const std::vector<BoundShortcut> bound = BoundShortcutsOf(results);
    for (const BoundShortcut& shortcut : bound) {
        qCInfo(levoraShortcuts, "the desktop bound %s to \"%s\"", shortcut.Id.c_str(),
               shortcut.TriggerDescription.c_str());
    }
    Events_.Bound(bound);
}

void PortalGlobalShortcuts::FinishStep() {
    StopAwaiting();
    Step_ = Step::Idle;
    ++Calls; // a reply still on its way is stale now
}

// Only one request path is watched at a time, so the previous subscription is dropped first.
void PortalGlobalShortcuts::AwaitResponse(const QString& path) {
    StopAwaiting();
    AwaitedPath = path;
    Bus->connect(kService, AwaitedPath, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(RequestAnswered(uint, QVariantMap)));
}

void PortalGlobalShortcuts::StopAwaiting() {
    if (AwaitedPath.isEmpty()) {
        return;
    }
    Bus->disconnect(kService, AwaitedPath, kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(RequestAnswered(uint, QVariantMap)));
    AwaitedPath.clear();
}

void PortalGlobalShortcuts::ShortcutActivated(const QDBusObjectPath& session, const QString& id,
                                              qulonglong, const QVariantMap&) {
    // Signals for other sessions, including ones already closed, are ignored.
    if (!SessionPath.isEmpty() && session.path() == SessionPath) {
        Events_.Activated(id.toStdString());
    }
}

void PortalGlobalShortcuts::ShortcutDeactivated(const QDBusObjectPath& session, const QString& id,
                                                qulonglong, const QVariantMap&) {
    if (!SessionPath.isEmpty() && session.path() == SessionPath) {
        Events_.Deactivated(id.toStdString());
    }
}

void PortalGlobalShortcuts::CloseSession() {
    if (SessionPath.isEmpty()) {
        return;
    }
    // Sent without waiting for a reply; clearing SessionPath stops the Activated and Deactivated
    // handlers from passing on its signals.
    Bus->send(QDBusMessage::createMethodCall(kService, SessionPath, kSessionInterface,
                                             QStringLiteral("Close")));
    SessionPath.clear();
}

QString PortalGlobalShortcuts::NewToken() {
    // Counts up per object, giving levora1, levora2 and so on, so each request and session token
    // is unique within this connection.
    return QStringLiteral("levora%1").arg(++Tokens);
}

QString PortalGlobalShortcuts::RequestPathFor(const QString& token) const {
    // The sender part is the unique bus name without ':' and with '.' as '_'.
    QString sender = Bus->baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kObject + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void PortalGlobalShortcuts::ReportUnavailable() {
    // Posted rather than called at once, so Unavailable never fires from inside Bind.
    QTimer::singleShot(0, this, [this] { Events_.Unavailable(); });
}

} // namespace levora
