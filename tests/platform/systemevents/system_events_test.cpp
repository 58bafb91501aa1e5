// The system's events from the client list, the Dock's window and the
// screens, over a fake client list; with no D-Bus at all.

#include "platform/systemevents/system_events.h"

#include "platform/dock/dock.h"
#include "tests/support/environment_override.h"
#include "tests/support/fake_screens.h"
#include "tests/support/fake_x11_clients.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/syslog_capture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

namespace kestrup {
namespace {

using test::FakeSystemScreens;
using test::FakeX11ClientList;

class SystemEventSourcesTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        // Buses that are not there, so nothing reaches a real one.
        m_environment.set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + makePath("absent") + "/system");
        m_environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + makePath("absent") + "/session");
        m_screens.install();
        m_screens.setScreens({FakeSystemScreens::screen("Built-in", QRectF(0, 0, 1920, 1080), 1)});
        m_clients.install();
        m_dock = std::make_unique<Dock>(m_clients);
        writeFile(".local/share/applications/org.example.Editor.desktop",
                  "[Desktop Entry]\nType=Application\nName=Example Editor\nExec=example-editor\n"
                  "StartupWMClass=Editor\n");
    }
    void TearDown() override {
        m_sources.reset();
        m_dock.reset();
        m_clients.uninstall();
        m_screens.uninstall();
        KestrupTest::TearDown();
    }
    void start() {
        m_sources = std::make_unique<SystemEventSources>(m_clients, *m_dock);
        m_launched = std::make_unique<QSignalSpy>(m_sources.get(), &SystemEvents::applicationLaunched);
        m_terminated = std::make_unique<QSignalSpy>(m_sources.get(), &SystemEvents::applicationTerminated);
        m_spaces = std::make_unique<QSignalSpy>(m_sources.get(), &SystemEvents::activeSpaceChanged);
    }
    static ApplicationIdentity identity(const QSignalSpy& spy, qsizetype index) {
        return spy.at(index).at(0).value<ApplicationIdentity>();
    }
    static X11Client fullScreen(X11Client client) {
        client.m_fullScreen = true;
        return client;
    }

    test::EnvironmentOverride m_environment;
    test::SyslogCapture m_log;
    FakeSystemScreens m_screens;
    FakeX11ClientList m_clients;
    std::unique_ptr<Dock> m_dock;
    std::unique_ptr<SystemEventSources> m_sources;
    std::unique_ptr<QSignalSpy> m_launched;
    std::unique_ptr<QSignalSpy> m_terminated;
    std::unique_ptr<QSignalSpy> m_spaces;
};

TEST_F(SystemEventSourcesTest, AnApplicationLaunchesWithItsFirstWindowAndTerminatesWithItsLast) {
    const X11Client running = FakeX11ClientList::window(1, 400, "Terminal");
    m_clients.setClients({running});
    start();

    const X11Client first = FakeX11ClientList::window(2, 500, "Editor");
    const X11Client second = FakeX11ClientList::window(3, 500, "Editor");
    const X11Client own = FakeX11ClientList::window(4, QCoreApplication::applicationPid(), "Kestrup");
    const X11Client anonymous = FakeX11ClientList::window(5, 600, "Scratch");
    m_clients.setClients({running, first, own});
    ASSERT_EQ(m_launched->count(), 1) << "what ran already and the program's own windows launch nothing";
    EXPECT_EQ(identity(*m_launched, 0), (ApplicationIdentity{"org.example.Editor", 500, "Example Editor"}));

    m_clients.setClients({running, first, second, own, anonymous});
    ASSERT_EQ(m_launched->count(), 2) << "a second window of a running process is no launch";
    EXPECT_EQ(identity(*m_launched, 1), (ApplicationIdentity{"", 600, "Scratch"}));

    m_clients.setClients({running, second, anonymous});
    EXPECT_EQ(m_terminated->count(), 0) << "one window is left";
    m_clients.setClients({running});
    ASSERT_EQ(m_terminated->count(), 2);
    EXPECT_EQ(identity(*m_terminated, 0), (ApplicationIdentity{"org.example.Editor", 500, "Example Editor"}));
    EXPECT_EQ(identity(*m_terminated, 1).m_processId, 600);
    m_clients.setClients({});
    ASSERT_EQ(m_terminated->count(), 3);
    EXPECT_EQ(identity(*m_terminated, 2).m_processId, 400);
    EXPECT_EQ(m_launched->count(), 2);
    EXPECT_EQ(m_spaces->count(), 0);
}

TEST_F(SystemEventSourcesTest, TheDockWindowLaunchesAndTerminatesAsTheDock) {
    start();
    const X11Client dock =
        FakeX11ClientList::dockWindow(9, 700, QRect(0, 1020, 1920, 60), ScreenEdge::bottom, 60);
    m_clients.setClients({dock});
    ASSERT_EQ(m_launched->count(), 1) << "the Dock only, not also its process";
    EXPECT_EQ(identity(*m_launched, 0), (ApplicationIdentity{"com.apple.dock", 700, "Dock"}));
    m_clients.setClients({});
    ASSERT_EQ(m_terminated->count(), 1);
    EXPECT_EQ(identity(*m_terminated, 0).m_bundleIdentifier, "com.apple.dock");
}

TEST_F(SystemEventSourcesTest, AClientEnteringOrLeavingFullScreenChangesTheSpace) {
    const X11Client window = FakeX11ClientList::window(2, 500, "Editor");
    m_clients.setClients({window});
    start();
    X11Client moved = window;
    moved.m_frame.translate(10, 10);
    m_clients.setClients({moved});
    EXPECT_EQ(m_spaces->count(), 0);
    m_clients.setClients({fullScreen(moved)});
    EXPECT_EQ(m_spaces->count(), 1);
    m_clients.setClients({fullScreen(window)});
    EXPECT_EQ(m_spaces->count(), 1) << "still full screen";
    m_clients.setClients({window});
    EXPECT_EQ(m_spaces->count(), 2);
    // A full-screen window that opens or closes is one too.
    m_clients.setClients({window, fullScreen(FakeX11ClientList::window(3, 600))});
    m_clients.setClients({window});
    EXPECT_EQ(m_spaces->count(), 4);
}

TEST_F(SystemEventSourcesTest, EachQtScreenSignalIsOneScreenChange) {
    start();
    QSignalSpy changes(m_sources.get(), &SystemEvents::screenParametersChanged);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    Q_EMIT screen->geometryChanged(QRect(0, 0, 800, 600));
    Q_EMIT screen->availableGeometryChanged(QRect(0, 0, 800, 560));
    Q_EMIT qGuiApp->primaryScreenChanged(screen);
    Q_EMIT qGuiApp->screenRemoved(screen);
    EXPECT_EQ(changes.count(), 4);
    Q_EMIT screen->physicalDotsPerInchChanged(96);
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(SystemEventSourcesTest, WithoutAnyBusEachMissingServiceSaysSoOnce) {
    start();
    const QStringList lines = m_log.linesContaining("[systemevents]");
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("logind is not available (no system bus)"));
    EXPECT_TRUE(lines[1].contains("The screen saver is not available (no session bus)"));
}

} // namespace
} // namespace kestrup
