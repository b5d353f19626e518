// The portal client against a stand-in portal of the test's own on a private
// D-Bus bus (tests/support/portal_standin.py), never the user's session bus.
#include "platform/shortcuts/portal/PortalGlobalShortcuts.h"
#include "QtTestApplication.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <optional>

using namespace levora;
using namespace levora::testing;

namespace {

// A private bus (dbus-daemon), with the stand-in portal on it unless `portal` is false.
class PrivatePortalBus {
public:
    // Starts dbus-daemon on a fresh session bus that prints its address; the first line read
    // within 5 s becomes Address, which stays empty if none comes. The portal script then runs
    // with DBUS_SESSION_BUS_ADDRESS set to that bus, and construction waits for its "ready"
    // report, so the portal is on the bus before any client is made.
    explicit PrivatePortalBus(const QStringList& standInOptions, bool portal = true) {
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (Daemon.waitForReadyRead(5000)) {
            Address = QString::fromUtf8(Daemon.readLine()).trimmed();
        }
        // Without a portal, or without a bus address, the script is never started and Next would
        // have nothing to read.
        if (!portal || Address.isEmpty()) {
            return;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), Address);
        StandIn.setProcessEnvironment(environment);
        StandIn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's D-Bus modules belong to the system interpreter.
        StandIn.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(LEVORA_PORTAL_STANDIN)} + standInOptions);
        Next(QStringLiteral("ready"));
    }
    ~PrivatePortalBus() {
        // Kills the script first, then the daemon, waiting up to 5 s for each to end.
        for (QProcess* process : {&StandIn, &Daemon}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // The stand-in's next report that holds `key`, while the event loop runs.
    std::optional<QJsonObject> Next(const QString& key) {
        // Reads each complete JSON line the script wrote into Reports, then scans from Unread on.
        // Unread moves past every report looked at, the match included, so each report is found by
        // Next at most once. Gives up after 5 s or once the script has exited, returning nothing.
        std::optional<QJsonObject> found;
        RunEventsUntil(
            [&] {
                while (StandIn.canReadLine()) {
                    Reports.push_back(QJsonDocument::fromJson(StandIn.readLine()).object());
                }
                for (; !found && Unread < Reports.size(); ++Unread) {
                    if (Reports[Unread].contains(key)) {
                        found = Reports[Unread];
                    }
                }
                return found.has_value() || StandIn.state() == QProcess::NotRunning;
            },
            5000);
        return found;
    }
    // The portal's methods called so far, in order, with their session: "Close s1".
    std::vector<std::string> Calls() {
        // Waiting for the reply to sync pulls every report the script wrote before it into
        // Reports, so no call is missed below.
        Send(QStringLiteral("sync"));
        std::vector<std::string> calls;
        for (const QJsonObject& report : Reports) {
            if (report.contains(QStringLiteral("call"))) {
                const QString session = report.value(QStringLiteral("session")).toString();
                // Keeps only the last element of the session path, so a session ending in /levora4
                // is listed as "Close levora4".
                calls.push_back((report.value(QStringLiteral("call")).toString() +
                                 QLatin1Char(' ') + session.section(QLatin1Char('/'), -1))
                                    .toStdString());
            }
        }
        return calls;
    }
    // Sends a command ("press mute") and waits until it is carried out.
    void Send(const QString& command) {
        StandIn.write((command + QLatin1Char('\n')).toUtf8());
        // Blocks until the script reports done, so each command is carried out before the next
        // command or check.
        Next(QStringLiteral("done"));
    }

    QString Address;

private:
    QProcess Daemon;
    QProcess StandIn;
    std::vector<QJsonObject> Reports;
    // Index of the first report Next has not yet scanned; Calls reads all of Reports regardless.
    size_t Unread = 0;
};

// What the portal client reported, in order.
struct Heard {
    std::vector<std::string> events;
    std::vector<BoundShortcut> bound;
    // Each callback appends to events in arrival order, and Bound also keeps the latest shortcuts.
    // The callbacks capture this, so the Heard must stay alive as long as the client can call
    // them.
    GlobalShortcuts::Events Recorder() {
        return {
            .Unavailable = [this] { events.emplace_back("unavailable"); },
            .Bound =
                [this](const std::vector<BoundShortcut>& shortcuts) {
                    events.emplace_back("bound");
                    bound = shortcuts;
                },
            .Refused = [this] { events.emplace_back("refused"); },
            .Activated = [this](const std::string& id) { events.push_back("activated " + id); },
            .Deactivated = [this](const std::string& id) { events.push_back("deactivated " + id); },
        };
    }
    ::testing::AssertionResult WaitFor(size_t count) {
        // Turns the event loop up to 5 s until count events are heard; on timeout the message
        // lists what did arrive.
        if (RunEventsUntil([&] { return events.size() >= count; }, 5000)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "heard only " << ::testing::PrintToString(events);
    }
};

// The portal receives each request as [id, trigger, description], the order the first test checks.
const std::vector<ShortcutRequest> kBoth{{"mute", "Mute", "CTRL+ALT+m"},
                                         {"switch-setting", "Switch", "CTRL+SHIFT+F5"}};

QJsonArray AskedOf(const std::optional<QJsonObject>& report) {
    // An empty array when no report came makes the comparison fail instead of reading an absent
    // report.
    return report ? report->value(QStringLiteral("shortcuts")).toArray() : QJsonArray();
}

class PortalGlobalShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication<QCoreApplication>(); }
};

} // namespace

TEST_F(PortalGlobalShortcutsTest, BindsWhatItAsksForAndHearsOnlyThePortalAboutItsSession) {
    // The script answers mute with Ctrl+Alt+N, so the bound trigger shows the desktop's choice
    // while switch-setting keeps the requested one.
    PrivatePortalBus bus({QStringLiteral("--trigger"), QStringLiteral("mute=Ctrl+Alt+N")});
    ASSERT_FALSE(bus.Address.isEmpty());
    PortalGlobalShortcuts portal(bus.Address);
    Heard heard;
    portal.SetEvents(heard.Recorder());
    portal.Bind(kBoth);

    EXPECT_EQ(AskedOf(bus.Next(QStringLiteral("shortcuts"))),
              QJsonDocument::fromJson(R"([["mute", "CTRL+ALT+m", "Mute"],
                                          ["switch-setting", "CTRL+SHIFT+F5", "Switch"]])")
                  .array());
    ASSERT_TRUE(heard.WaitFor(1));
    ASSERT_EQ(heard.bound.size(), 2U);
    EXPECT_EQ(heard.bound[0].Id, "mute");
    EXPECT_EQ(heard.bound[0].TriggerDescription, "Ctrl+Alt+N") << "the desktop's choice";
    EXPECT_EQ(heard.bound[1].TriggerDescription, "CTRL+SHIFT+F5");

    // Another client on the bus cannot press Levora's shortcuts.
    bus.Send(QStringLiteral("forge mute"));
    bus.Send(QStringLiteral("press mute"));
    bus.Send(QStringLiteral("release mute"));
    // Three events, not four: the forged signal for mute adds nothing.
    ASSERT_TRUE(heard.WaitFor(3));
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"bound", "activated mute", "deactivated mute"}));
}

TEST_F(PortalGlobalShortcutsTest, ANewBindingReplacesTheSessionOfTheOneBefore) {
    PrivatePortalBus bus({});
    PortalGlobalShortcuts portal(bus.Address);
    Heard heard;
    portal.SetEvents(heard.Recorder());
    // Asked twice before the desktop answers: it binds only what was asked last.
    portal.Bind(kBoth);
    portal.Bind({kBoth[1]});
    ASSERT_TRUE(heard.WaitFor(1));
    ASSERT_EQ(heard.bound.size(), 1U);
    EXPECT_EQ(heard.bound[0].Id, "switch-setting");

    portal.Bind({kBoth[0]});
    ASSERT_TRUE(heard.WaitFor(2));
    ASSERT_EQ(heard.bound.size(), 1U);
    EXPECT_EQ(heard.bound[0].Id, "mute");
    // Each binding closed the session before it: the switch is bound in none now.
    bus.Send(QStringLiteral("press switch-setting"));
    bus.Send(QStringLiteral("press mute"));
    ASSERT_TRUE(heard.WaitFor(3));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"bound", "bound", "activated mute"}));
    // levora2 is closed unbound because the second Bind came before its answer; levora4 is bound,
    // then closed by the third Bind; levora7 now holds mute alone.
    EXPECT_EQ(bus.Calls(), (std::vector<std::string>{
                               "CreateSession levora2", "Close levora2", "CreateSession levora4",
                               "BindShortcuts levora4", "Close levora4", "CreateSession levora7",
                               "BindShortcuts levora7"}));
}

TEST_F(PortalGlobalShortcutsTest, ARefusalAndAMissingPortalAreToldApart) {
    const struct {
        QStringList standInOptions;
        bool portal;
        const char* heard;
    } cases[] = {
        {{QStringLiteral("--refuse")}, true, "refused"},
        {{}, false, "unavailable"},
    };
    for (const auto& c : cases) {
        // Each case builds its own bus and client inside the loop. Without a portal nothing
        // answers, reported as unavailable; with --refuse the script answers and declines,
        // reported as refused.
        PrivatePortalBus bus(c.standInOptions, c.portal);
        PortalGlobalShortcuts portal(bus.Address);
        Heard heard;
        portal.SetEvents(heard.Recorder());
        portal.Bind(kBoth);
        ASSERT_TRUE(heard.WaitFor(1));
        // Exactly one event each, so neither failure is also reported as the other.
        EXPECT_EQ(heard.events, std::vector<std::string>{c.heard});
    }
}
