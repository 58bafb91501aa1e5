// Sleep, wake, the session and the screen saver from fake services on
// private buses: one stands for the system bus (DBUS_SYSTEM_BUS_ADDRESS), one
// for the session bus.

#include "platform/systemevents/system_events.h"

#include "platform/dock/dock.h"
#include "tests/support/environment_override.h"
#include "tests/support/fake_x11_clients.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/private_bus.h"
#include "tests/support/syslog_capture.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>

namespace kestrup {
namespace {

// logind's manager: it names the caller's session, or fails to.
class FakeLogin1Manager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    bool m_knowsSession = true;
    int m_asked = 0;

public Q_SLOTS:
    QDBusObjectPath GetSessionByPID(uint) {
        ++m_asked;
        if (!m_knowsSession)
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"), QStringLiteral("none"));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_31"));
    }
};

class SystemEventsOnBuses : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        if (!m_systemBus.start(makePath("buses/system")) || !m_sessionBus.start(makePath("buses/session")))
            GTEST_SKIP() << "no dbus-daemon";
        m_environment.set("DBUS_SYSTEM_BUS_ADDRESS", m_systemBus.address());
        m_environment.set("DBUS_SESSION_BUS_ADDRESS", m_sessionBus.address());
        m_environment.unset("XDG_SESSION_ID");
        m_system = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_systemBus.address(), QStringLiteral("fake-system-services")));
        m_session = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_sessionBus.address(), QStringLiteral("fake-session-services")));
        ASSERT_TRUE(m_system->isConnected());
        ASSERT_TRUE(m_session->isConnected());
    }
    void TearDown() override {
        m_sources.reset();
        m_system.reset();
        m_session.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-system-services"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-session-services"));
        KestrupTest::TearDown();
    }
    void serveLogind() {
        ASSERT_TRUE(m_system->registerObject(QStringLiteral("/org/freedesktop/login1"), &m_manager,
                                             QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_system->registerService(QStringLiteral("org.freedesktop.login1")));
    }
    void start() {
        m_sources = std::make_unique<SystemEventSources>(m_clients, m_dock);
        for (const auto signal :
             {&SystemEvents::willSleep, &SystemEvents::didWake, &SystemEvents::screensDidSleep,
              &SystemEvents::screensDidWake, &SystemEvents::sessionDidResignActive,
              &SystemEvents::sessionDidBecomeActive}) {
            QObject::connect(m_sources.get(), signal, m_sources.get(),
                             [this, signal] { m_received.append(signal); });
        }
    }
    static void send(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name,
                     const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        ASSERT_TRUE(bus.send(signal));
    }
    void sendActive(const QString& path, const QString& interface, bool active) {
        send(*m_system, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
             {interface, QVariantMap{{"Active", active}}, QStringList()});
    }
    bool receivedInTime(qsizetype count) {
        return test::waitUntil([&] { return m_received.size() >= count; });
    }

    using Signal = void (SystemEvents::*)();
    test::PrivateBus m_systemBus;
    test::PrivateBus m_sessionBus;
    test::EnvironmentOverride m_environment;
    test::SyslogCapture m_log;
    std::unique_ptr<QDBusConnection> m_system;
    std::unique_ptr<QDBusConnection> m_session;
    FakeLogin1Manager m_manager;
    test::FakeX11ClientList m_clients;
    Dock m_dock{m_clients};
    std::unique_ptr<SystemEventSources> m_sources;
    QList<Signal> m_received;
};

TEST_F(SystemEventsOnBuses, TheScreenSaverSleepsAndWakesTheScreens) {
    ASSERT_TRUE(m_session->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    start();
    const QString path = "/org/freedesktop/ScreenSaver";
    send(*m_session, path, "org.freedesktop.ScreenSaver", "ActiveChanged", {true});
    send(*m_session, path, "org.freedesktop.ScreenSaver", "ActiveChanged", {false});
    ASSERT_TRUE(receivedInTime(2));
    EXPECT_EQ(m_received, (QList<Signal>{&SystemEvents::screensDidSleep, &SystemEvents::screensDidWake}));
    EXPECT_EQ(m_log.linesContaining("screen saver is not available"), QStringList());
    EXPECT_EQ(m_log.linesContaining("logind is not available: sleep").size(), 1) << "nothing owns it here";
}

TEST_F(SystemEventsOnBuses, LogindSleepsWakesAndSwitchesThisProcesssSession) {
    serveLogind();
    start();
    ASSERT_TRUE(test::waitUntil([&] { return m_manager.m_asked == 1; }))
        << m_log.lines().join("\n").toStdString();
    const QString session = "/org/freedesktop/login1/session/_31";
    send(*m_system, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
    send(*m_system, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
    // Another session, and another interface of this one, are not this session's state.
    sendActive("/org/freedesktop/login1/session/_32", "org.freedesktop.login1.Session", false);
    sendActive(session, "org.freedesktop.login1.User", false);
    sendActive(session, "org.freedesktop.login1.Session", false);
    sendActive(session, "org.freedesktop.login1.Session", true);
    ASSERT_TRUE(receivedInTime(4)) << m_received.size();
    test::processEvents();
    EXPECT_EQ(m_received,
              (QList<Signal>{&SystemEvents::willSleep, &SystemEvents::didWake,
                             &SystemEvents::sessionDidResignActive, &SystemEvents::sessionDidBecomeActive}));
    EXPECT_EQ(m_log.linesContaining("logind"), QStringList());
    EXPECT_EQ(m_log.linesContaining("screen saver is not available").size(), 1);
}

TEST_F(SystemEventsOnBuses, WithoutASessionForTheProcessTheSessionIdNamesIt) {
    m_manager.m_knowsSession = false;
    m_environment.set("XDG_SESSION_ID", "3");
    serveLogind();
    start();
    ASSERT_TRUE(test::waitUntil([&] { return m_manager.m_asked == 1; }))
        << m_log.lines().join("\n").toStdString();
    test::processEvents();
    sendActive("/org/freedesktop/login1/session/_33", "org.freedesktop.login1.Session", false);
    ASSERT_TRUE(receivedInTime(1));
    EXPECT_EQ(m_received, (QList<Signal>{&SystemEvents::sessionDidResignActive}));
}

} // namespace
} // namespace kestrup

#include "system_events_bus_test.moc"
