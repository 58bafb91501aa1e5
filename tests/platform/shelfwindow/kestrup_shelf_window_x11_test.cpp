// The shelf window on the test display (Xvfb, openbox), beside a dock panel
// of another program: where X puts it, what the window manager makes of it,
// and that the Dock stand-in never takes it for the Dock.

#include "platform/dock/dock.h"
#include "platform/shelfwindow/kestrup_shelf_window.h"
#include "platform/x11/x11_clients.h"
#include "platform/x11/xcb_support.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/x11_test_window.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include <unistd.h>

namespace kestrup {
namespace {

// The window manager may still be starting when the first window is made.
constexpr double windowManagerSeconds = 30;
const QSize root(1920, 1080);
// A dock panel centred along the bottom edge, reserving its height.
const QRect panelFrame(560, 1016, 800, 64);
// The Files shelf's frame beside that panel, in the program's space.
const QRectF shelfFrame(3, 5, 554, 64);

// Reads what the window manager did, on a connection of the test's own.
class XProbe {
public:
    XProbe() : m_x(*xcb::openOwnConnection()) {}
    ~XProbe() { xcb_disconnect(m_x.connection); }

    xcb_window_t root() const { return m_x.root; }

    std::vector<quint32> property(xcb_window_t window, const char* name) const {
        xcb_atom_t atom = XCB_ATOM_NONE;
        xcb::internAtoms(m_x.connection, &name, 1, &atom);
        const auto reply = xcb::reply<xcb_get_property_reply_t>(
            m_x.connection, xcb_get_property_reply,
            xcb_get_property(m_x.connection, 0, window, atom, XCB_ATOM_ANY, 0, 1024));
        return xcb::cardinals(reply.get());
    }
    bool hasState(xcb_window_t window, const char* state) const {
        xcb_atom_t atom = XCB_ATOM_NONE;
        xcb::internAtoms(m_x.connection, &state, 1, &atom);
        const std::vector<quint32> states = property(window, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), atom) != states.end();
    }
    bool isViewable(xcb_window_t window) const {
        const auto attributes =
            xcb::reply<xcb_get_window_attributes_reply_t>(m_x.connection, xcb_get_window_attributes_reply,
                                                          xcb_get_window_attributes(m_x.connection, window));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The position of a client in the window manager's stacking order,
    // bottom first; -1 when it is not listed.
    int stackingIndex(xcb_window_t window) const {
        const std::vector<quint32> stacking = property(m_x.root, "_NET_CLIENT_LIST_STACKING");
        const auto found = std::find(stacking.begin(), stacking.end(), window);
        return found == stacking.end() ? -1 : int(found - stacking.begin());
    }
    // The names of a window's states and its desktop, for failure messages.
    std::string describe(xcb_window_t window) const {
        QStringList names;
        for (const quint32 atom : property(window, "_NET_WM_STATE")) {
            const auto name = xcb::reply<xcb_get_atom_name_reply_t>(m_x.connection, xcb_get_atom_name_reply,
                                                                    xcb_get_atom_name(m_x.connection, atom));
            if (name)
                names.append(QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                                 xcb_get_atom_name_name_length(name.get())));
        }
        const std::vector<quint32> desktop = property(window, "_NET_WM_DESKTOP");
        return QStringLiteral("states [%1], desktop %2")
            .arg(names.join(QLatin1Char(' ')),
                 desktop.empty() ? QStringLiteral("none") : QString::number(desktop.front(), 16))
            .toStdString();
    }
    quint32 rootValue(const char* name) const {
        const std::vector<quint32> values = property(m_x.root, name);
        return values.empty() ? 0xFFFFFFFE : values.front();
    }

private:
    xcb::OwnConnection m_x;
};

std::optional<X11Client> clientOf(quint32 window) {
    const QList<X11Client> clients = X11ClientList::shared().clients();
    for (const X11Client& client : clients) {
        if (client.m_window == window)
            return client;
    }
    return std::nullopt;
}

QString frameText(const std::optional<X11Client>& client) {
    if (!client)
        return QStringLiteral("not listed");
    const QRect f = client->m_frame;
    return QStringLiteral("(%1, %2, %3, %4)").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
}

// xdotool drives the window manager as a user would (scripts/setup installs it).
::testing::AssertionResult xdotool(const QStringList& arguments) {
    const int status = QProcess::execute(QStringLiteral("xdotool"), arguments);
    if (status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << " gave " << status;
}

class ShelfWindowX11 : public test::KestrupTest {
protected:
    void TearDown() override {
        // Later tests expect the first desktop.
        xdotool({QStringLiteral("set_desktop"), QStringLiteral("0")});
        KestrupTest::TearDown();
    }
};

TEST_F(ShelfWindowX11, StandsBesideTheDockPanelAboveOtherWindowsOnEveryDesktop) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    XProbe x;
    test::X11TestWindow panel(panelFrame, true, qint64(getppid()));
    panel.setStrut(ScreenEdge::bottom, 64, root);
    ASSERT_TRUE(test::waitUntil(
        [&] { return Dock::shared().dockWindow() && Dock::shared().dockWindow()->m_window == panel.id(); },
        windowManagerSeconds))
        << "the panel stands for the Dock";

    KestrupShelfWindow shelf;
    shelf.contentView()->setAutoFillBackground(true);
    QPalette palette = shelf.contentView()->palette();
    palette.setColor(QPalette::Window, QColor(70, 130, 180));
    shelf.contentView()->setPalette(palette);
    ASSERT_TRUE(shelf.setFrame(shelfFrame));
    shelf.show();
    const auto id = quint32(shelf.winId());
    ASSERT_TRUE(
        test::waitUntil([&] { return clientOf(id) && clientOf(id)->m_frame == QRect(3, 1011, 554, 64); },
                        windowManagerSeconds))
        << "the shelf's frame on X: " << frameText(clientOf(id)).toStdString();
    const X11Client client = *clientOf(id);
    EXPECT_TRUE(client.m_isDock);
    EXPECT_EQ(client.m_processId, qint64(getpid()));
    EXPECT_FALSE(client.m_strut.has_value()) << "a shelf never reserves a strut";
    // Sticky is asked for too; openbox keeps it as the desktop 0xFFFFFFFF
    // rather than as a state.
    EXPECT_TRUE(test::waitUntil([&] {
        return x.property(id, "_NET_WM_DESKTOP") == std::vector<quint32>{0xFFFFFFFF} &&
               x.hasState(id, "_NET_WM_STATE_SKIP_TASKBAR") && x.hasState(id, "_NET_WM_STATE_SKIP_PAGER") &&
               x.hasState(id, "_NET_WM_STATE_ABOVE");
    })) << "on every desktop, above others, out of task bars and pagers: "
        << x.describe(id);
    EXPECT_EQ(Dock::shared().dockWindow()->m_window, panel.id()) << "the Dock is still the panel";
    EXPECT_TRUE(test::waitUntil([] { return X11ClientList::shared().workArea() == QRect(0, 0, 1920, 1016); },
                                windowManagerSeconds))
        << "only the panel's strut shapes the work area";

    // Another program's window, activated over the shelf, stays below it,
    // and showing the shelf again leaves it the keyboard.
    test::X11TestWindow other(QRect(0, 900, 900, 150), false, qint64(getppid()),
                              QStringLiteral("KestrupTestNormal"));
    ASSERT_TRUE(
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(other.id())}));
    ASSERT_TRUE(test::waitUntil([&] { return x.rootValue("_NET_ACTIVE_WINDOW") == other.id(); }));
    shelf.orderFront();
    ASSERT_TRUE(test::waitUntil([&] { return x.stackingIndex(other.id()) >= 0; }));
    EXPECT_GT(x.stackingIndex(id), x.stackingIndex(other.id()));
    test::processEvents();
    EXPECT_EQ(x.rootValue("_NET_ACTIVE_WINDOW"), other.id());

    test::saveArtefact(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       QStringLiteral("shelf-window-beside-dock-panel"));

    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")}));
    ASSERT_TRUE(test::waitUntil([&] { return x.rootValue("_NET_CURRENT_DESKTOP") == 1; }));
    EXPECT_TRUE(test::waitUntil([&] { return !x.isViewable(other.id()); }))
        << "the other window stays behind";
    EXPECT_TRUE(x.isViewable(id)) << "the shelf is on the new desktop too";
}

TEST_F(ShelfWindowX11, AfterTheFirstDesktopChangeItFollowsTheDesktopShown) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    XProbe x;
    KestrupShelfWindow shelf;
    ASSERT_TRUE(shelf.setFrame(shelfFrame));
    shelf.show();
    const auto id = quint32(shelf.winId());
    ASSERT_TRUE(
        test::waitUntil([&] { return x.property(id, "_NET_WM_DESKTOP") == std::vector<quint32>{0xFFFFFFFF}; },
                        windowManagerSeconds))
        << x.describe(id);

    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")}));
    ASSERT_TRUE(test::waitUntil([&] { return x.rootValue("_NET_CURRENT_DESKTOP") == 1; }));
    shelf.moveToActiveDesktop();
    EXPECT_TRUE(shelf.followsActiveDesktop());
    EXPECT_TRUE(test::waitUntil([&] {
        return x.property(id, "_NET_WM_DESKTOP") == std::vector<quint32>{1} &&
               x.hasState(id, "_NET_WM_STATE_ABOVE") && !x.hasState(id, "_NET_WM_STATE_STICKY");
    })) << "on the desktop shown, above full-screen windows: "
        << x.describe(id);

    // Off that desktop the window is not shown (and Qt has heard so); the
    // next change brings it along.
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("0")}));
    ASSERT_TRUE(test::waitUntil([&] { return x.rootValue("_NET_CURRENT_DESKTOP") == 0; }));
    EXPECT_TRUE(test::waitUntil([&] { return !x.isViewable(id) && !shelf.windowHandle()->isExposed(); }));
    shelf.moveToActiveDesktop();
    EXPECT_TRUE(test::waitUntil([&] { return x.property(id, "_NET_WM_DESKTOP") == std::vector<quint32>{0}; }))
        << x.describe(id);
    EXPECT_TRUE(test::waitUntil([&] { return x.isViewable(id); }));
}

TEST_F(ShelfWindowX11, KeepsAFrameBelowTheScreenWhileXHoldsOnlyItsVisiblePart) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    XProbe x;
    KestrupShelfWindow shelf;
    ASSERT_TRUE(shelf.setFrame(shelfFrame));
    shelf.show();
    const auto id = quint32(shelf.winId());
    ASSERT_TRUE(
        test::waitUntil([&] { return clientOf(id) && clientOf(id)->m_frame == QRect(3, 1011, 554, 64); },
                        windowManagerSeconds))
        << frameText(clientOf(id)).toStdString();

    shelf.setAllowsOffscreenAutoHideFrame(true);
    const QRectF halfBelow(3, -30, 554, 64);
    ASSERT_TRUE(shelf.setFrame(halfBelow));
    EXPECT_TRUE(test::waitUntil([&] {
        return clientOf(id) && clientOf(id)->m_frame == QRect(3, 1046, 554, 34);
    })) << frameText(clientOf(id)).toStdString();
    EXPECT_EQ(shelf.frame(), halfBelow);
    EXPECT_EQ(shelf.constrainFrameRect(halfBelow), halfBelow) << "the frame stays as set during a slide";

    ASSERT_TRUE(shelf.setFrame(QRectF(3, -70, 554, 64)));
    EXPECT_TRUE(test::waitUntil([&] { return !x.isViewable(id); })) << "nothing on screen: unmapped";
    EXPECT_TRUE(shelf.isOrderedIn());

    shelf.setAllowsOffscreenAutoHideFrame(false);
    ASSERT_TRUE(shelf.setFrame(shelfFrame));
    EXPECT_TRUE(test::waitUntil([&] {
        return x.isViewable(id) && clientOf(id) && clientOf(id)->m_frame == QRect(3, 1011, 554, 64) &&
               x.property(id, "_NET_WM_DESKTOP") == std::vector<quint32>{0xFFFFFFFF} &&
               x.hasState(id, "_NET_WM_STATE_SKIP_TASKBAR");
    })) << "mapped again, on every desktop: "
        << frameText(clientOf(id)).toStdString() << ", " << x.describe(id);
}

TEST_F(ShelfWindowX11, IsNeverTakenForTheDock) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Along the whole bottom edge, as a dock would stand, and no other dock.
    KestrupShelfWindow shelf;
    ASSERT_TRUE(shelf.setFrame(QRectF(0, 0, 1920, 64)));
    shelf.show();
    const auto id = quint32(shelf.winId());
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return clientOf(id) && clientOf(id)->m_isDock &&
                   clientOf(id)->m_frame == QRect(0, 1016, 1920, 64);
        },
        windowManagerSeconds))
        << frameText(clientOf(id)).toStdString();
    Dock::shared().refresh();
    EXPECT_FALSE(Dock::shared().dockWindow().has_value());
    EXPECT_FALSE(Dock::shared().isSuitePresent());
}

} // namespace
} // namespace kestrup
