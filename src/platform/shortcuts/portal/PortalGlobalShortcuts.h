#pragma once

#include "platform/shortcuts/GlobalShortcuts.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

class QDBusObjectPath;

namespace levora {

// The desktop's GlobalShortcuts portal (xdg-desktop-portal) on a D-Bus bus.
// Each binding gets a session of its own: a new Bind closes the session of
// the one before, so a desktop never keeps a shortcut Levora no longer asks
// for. Only the portal's owner of the bus name is listened to.
class PortalGlobalShortcuts : public QObject, protected QDBusContext, public GlobalShortcuts {
    Q_OBJECT
public:
    // The session bus, or the bus at `busAddress` (tests start their own).
    explicit PortalGlobalShortcuts(QString busAddress = {});
    ~PortalGlobalShortcuts() override;

    void SetEvents(Events events) override;
    void Bind(const std::vector<ShortcutRequest>& shortcuts) override;

private slots:
    void RequestAnswered(uint response, const QVariantMap& results);
    void ShortcutActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                           const QVariantMap& options);
    void ShortcutDeactivated(const QDBusObjectPath& session, const QString& id,
                             qulonglong timestamp, const QVariantMap& options);

private:
    enum class Step { Idle, CreatingSession, Binding };

    bool Connect();
    void StartBinding();
    void CallPortal(const QString& method, const QVariantList& arguments, Step step,
                    const QString& token);
    void AwaitResponse(const QString& path);
    void StopAwaiting();
    void FinishStep();
    void BindInSession();
    void CloseSession();
    QString NewToken();
    QString RequestPathFor(const QString& token) const;
    void ReportUnavailable();

    QString BusAddress;
    std::optional<QDBusConnection> Bus;
    bool Listening = false; // connected, and hearing the portal's Activated and Deactivated
    Events Events_;
    std::vector<ShortcutRequest> Wanted;
    bool Rebind = false; // a Bind came while a step was under way
    Step Step_ = Step::Idle;
    QString AwaitedPath;
    QString SessionPath;
    int Tokens = 0;
    int Calls = 0; // numbers the calls, so a late reply to an answered one is ignored
};

} // namespace levora
