// The system's client list on the test display (Xvfb, openbox): windows of
// other programs appear with their properties and frames, and their changes
// are followed.

#include "platform/x11/x11_clients.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/x11_test_window.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <unistd.h>

namespace kestrup {
namespace {

std::optional<X11Client> clientOf(quint32 window) {
    const QList<X11Client> clients = X11ClientList::shared().clients();
    for (const X11Client& client : clients) {
        if (client.m_window == window)
            return client;
    }
    return std::nullopt;
}

// The window manager may still be starting when the window is made, and it
// updates the work area after a strut changes.
constexpr double windowManagerSeconds = 30;

class X11ClientListX11 : public test::KestrupTest {};

TEST_F(X11ClientListX11, FollowsAWindowFromMappingToDestruction) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    X11ClientList& list = X11ClientList::shared();
    ASSERT_TRUE(list.isAvailable());
    EXPECT_EQ(list.rootSize(), QSize(1920, 1080));
    QSignalSpy struts(&list, &X11ClientList::strutsChanged);

    const QRect frame(0, 1020, 1920, 60);
    const qint64 otherProcess = getppid();
    auto window = std::make_unique<test::X11TestWindow>(frame, true, otherProcess, QStringLiteral("Panel"));
    const quint32 id = window->id();
    ASSERT_TRUE(
        test::waitUntil([&] { return clientOf(id) && clientOf(id)->m_frame == frame; }, windowManagerSeconds))
        << "the window manager lists the window at its frame";
    const X11Client client = *clientOf(id);
    EXPECT_TRUE(client.m_isDock);
    EXPECT_EQ(client.m_processId, otherProcess);
    EXPECT_EQ(client.m_instanceName, "panel");
    EXPECT_EQ(client.m_className, "Panel");
    EXPECT_FALSE(client.m_strut.has_value());
    EXPECT_FALSE(client.m_hidden);

    window->setStrut(ScreenEdge::bottom, 60, list.rootSize());
    ASSERT_TRUE(test::waitUntil([&] { return clientOf(id) && clientOf(id)->m_strut.has_value(); }));
    EXPECT_EQ(clientOf(id)->m_strut->widestEdge(), ScreenEdge::bottom);
    EXPECT_GE(struts.count(), 1);
    EXPECT_TRUE(
        test::waitUntil([&] { return list.workArea() == QRect(0, 0, 1920, 1020); }, windowManagerSeconds))
        << "the window manager's work area leaves the strut out";

    const QRect moved(0, 0, 70, 1080);
    window->moveTo(moved);
    EXPECT_TRUE(test::waitUntil([&] { return clientOf(id) && clientOf(id)->m_frame == moved; }));

    window.reset();
    EXPECT_TRUE(test::waitUntil([&] { return !clientOf(id); }));
    EXPECT_TRUE(
        test::waitUntil([&] { return list.workArea() == QRect(0, 0, 1920, 1080); }, windowManagerSeconds));
}

} // namespace
} // namespace kestrup
