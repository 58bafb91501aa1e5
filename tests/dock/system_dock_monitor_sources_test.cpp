// The Dock geometry monitor's sources over the Dock stand-in: the Dock's
// window stands for its process and its tile list.

#include "app/dock/system_dock_monitor_sources.h"
#include "tests/dock/dock_fixture.h"
#include "tests/support/fake_permission_probe.h"

#include <gtest/gtest.h>

namespace kestrup::test {
namespace {

using ProcessEvent = DockMonitorSources::DockProcessEvent;
using ListEvent = DockMonitorSources::DockListEvent;

class SystemDockMonitorSourcesTest : public DockFixture {
protected:
    static X11Client dockAt(const QRect& frame, ScreenEdge edge, int strut) {
        return FakeX11ClientList::dockWindow(9, 4242, frame, edge, strut, QSize(1440, 900));
    }

    FakePermissionProbe m_probe{true};
};

TEST_F(SystemDockMonitorSourcesTest, TheDockWindowIsTheProcessAndTheTileList) {
    m_clients.setRootSize(QSize(1440, 900));
    SystemDockMonitorSources sources(*m_dock, m_probe);
    QList<ProcessEvent> processEvents;
    sources.setDockProcessHandler([&](ProcessEvent event) { processEvents.append(event); });
    EXPECT_FALSE(sources.dockProcessIdentifier().has_value());

    m_clients.setClients({dockAt({100, 840, 1240, 60}, ScreenEdge::bottom, 60)});
    EXPECT_EQ(processEvents, QList<ProcessEvent>{ProcessEvent::launched});
    ASSERT_EQ(sources.dockProcessIdentifier(), 4242);
    const auto list = sources.findDockList(4242);
    ASSERT_EQ(list, 9u);
    EXPECT_FALSE(sources.findDockList(4243).has_value()) << "another process shows no Dock list";
    // The top-left space of the Dock is Qt's on a screen at the origin.
    EXPECT_EQ(sources.dockListFrame(*list), QRectF(100, 840, 1240, 60));
    EXPECT_FALSE(sources.dockListItemCount(*list).has_value());
    EXPECT_TRUE(sources.isAccessibilityTrusted());
    m_probe.setTrusted(false);
    EXPECT_FALSE(sources.isAccessibilityTrusted());

    QList<ListEvent> listEvents;
    const auto observation =
        sources.installDockListObserver(4242, *list, [&](ListEvent event) { listEvents.append(event); });
    EXPECT_TRUE(observation.m_installed);
    EXPECT_FALSE(observation.m_selectionNotificationRegistered);
    m_clients.setClients({dockAt({0, 840, 1440, 60}, ScreenEdge::bottom, 60)});
    EXPECT_EQ(listEvents, QList<ListEvent>{ListEvent::treeChanged});

    sources.removeDockListObserver();
    m_clients.setClients({dockAt({0, 830, 1440, 70}, ScreenEdge::bottom, 70)});
    EXPECT_EQ(listEvents.size(), 1) << "no calls after the observer is removed";

    m_clients.setClients({});
    EXPECT_EQ(processEvents, (QList<ProcessEvent>{ProcessEvent::launched, ProcessEvent::terminated}));
    EXPECT_FALSE(sources.dockListFrame(*list).has_value());
}

TEST_F(SystemDockMonitorSourcesTest, SuiteChangesArriveAsTheDocksNotifications) {
    writeDockSettings({{QStringLiteral("orientation"), QStringLiteral("left")}});
    SystemDockMonitorSources sources(*m_dock, m_probe);
    QStringList names;
    sources.setDockNotificationHandler([&](const QString& name) { names.append(name); });
    EXPECT_EQ(sources.dockPreference(QStringLiteral("orientation")), QStringLiteral("left"));

    writeDockSettings({{QStringLiteral("autohide"), true}});
    EXPECT_TRUE(names.contains(QStringLiteral("com.apple.dock.prefchanged")));
    EXPECT_TRUE(names.contains(QStringLiteral("com.apple.dock.autohide")));

    names.clear();
    sources.setDockNotificationHandler({});
    writeDockSettings({{QStringLiteral("tilesize"), 48}});
    EXPECT_TRUE(names.isEmpty()) << "an empty handler stops the calls";
}

TEST_F(SystemDockMonitorSourcesTest, AnObserverOfAListThatIsNotTheDocksIsNotInstalled) {
    m_clients.setRootSize(QSize(1440, 900));
    m_clients.setClients({dockAt({100, 840, 1240, 60}, ScreenEdge::bottom, 60)});
    SystemDockMonitorSources sources(*m_dock, m_probe);
    EXPECT_FALSE(sources.installDockListObserver(4242, 10, [](ListEvent) {}).m_installed);
    EXPECT_FALSE(sources.installDockListObserver(1, 9, [](ListEvent) {}).m_installed);
}

} // namespace
} // namespace kestrup::test
