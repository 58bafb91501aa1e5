// The Dock on the test display (Xvfb, openbox): a dock window of another
// program gives the Dock's edge, thickness and window; without one the
// screen rule holds.

#include "app/dock/dock_utilities.h"
#include "platform/dock/dock.h"
#include "platform/permissions/permission_probe.h"
#include "platform/screens/screens.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/x11_test_window.h"

#include <QGuiApplication>

#include <unistd.h>

namespace kestrup {
namespace {

// The window manager may still be starting when the first window is made,
// and it updates the work area after a strut changes.
constexpr double windowManagerSeconds = 30;

class DockX11 : public test::KestrupTest {
protected:
    static Screen mainScreen() { return *Screens::shared().mainScreen(); }
    static double thickness(DockPosition position) {
        return DockUtilities::shared().dockThickness(mainScreen(), position);
    }
    // What the Dock and the screen say, for failure messages.
    static std::string state() {
        const std::optional<DockWindow> window = Dock::shared().dockWindow();
        const QRectF frame = window ? window->m_frame : QRectF();
        const QRectF usable = mainScreen().m_visibleFrame;
        return QStringLiteral("dock window %1 frame (%2, %3, %4, %5), usable area (%6, %7, %8, %9)")
            .arg(window ? QString::number(window->m_window) : QStringLiteral("none"))
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(usable.x())
            .arg(usable.y())
            .arg(usable.width())
            .arg(usable.height())
            .toStdString();
    }
};

TEST_F(DockX11, ADockWindowsStrutGivesTheEdgeThicknessAndWindow) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_TRUE(PermissionProbe::shared().isAccessibilityTrusted());
    DockUtilities& utilities = DockUtilities::shared();
    Dock& dock = Dock::shared();
    ASSERT_TRUE(Screens::shared().mainScreen().has_value());
    const QSize root(1920, 1080);

    // No Dock on a bare screen: the screen rule says right.
    EXPECT_FALSE(dock.dockWindow().has_value());
    EXPECT_FALSE(dock.isSuitePresent());
    EXPECT_EQ(mainScreen().m_visibleFrame, mainScreen().m_frame);
    EXPECT_EQ(utilities.dockPosition(), DockPosition::right);

    const qint64 otherProcess = getppid();
    {
        const QRect bottom(0, 1020, 1920, 60);
        test::X11TestWindow window(bottom, true, otherProcess);
        window.setStrut(ScreenEdge::bottom, 60, root);
        ASSERT_TRUE(test::waitUntil(
            [&] {
                return dock.dockWindow() && dock.dockWindow()->m_frame == QRectF(bottom) &&
                       mainScreen().m_visibleFrame == QRectF(0, 60, 1920, 1020);
            },
            windowManagerSeconds))
            << "the Dock window, and the usable area without its strut: " << state();
        EXPECT_EQ(utilities.dockPosition(), DockPosition::bottom);
        EXPECT_EQ(thickness(DockPosition::bottom), 60);
        EXPECT_EQ(dock.dockWindow()->m_window, window.id());
        EXPECT_EQ(dock.dockWindow()->m_processId, otherProcess);
        EXPECT_EQ(dock.dockWindow()->m_deviceFrame, bottom);
        EXPECT_FALSE(utilities.isAutoHideEnabled());

        const QRect left(0, 0, 70, 1080);
        window.moveTo(left);
        window.setStrut(ScreenEdge::left, 70, root);
        ASSERT_TRUE(test::waitUntil(
            [&] {
                return dock.dockWindow() && dock.dockWindow()->m_frame == QRectF(left) &&
                       mainScreen().m_visibleFrame == QRectF(70, 0, 1850, 1080);
            },
            windowManagerSeconds))
            << state();
        EXPECT_EQ(utilities.dockPosition(), DockPosition::left);
        EXPECT_EQ(thickness(DockPosition::left), 70);
    }

    ASSERT_TRUE(test::waitUntil(
        [&] { return !dock.dockWindow() && mainScreen().m_visibleFrame == mainScreen().m_frame; },
        windowManagerSeconds))
        << "the window and its strut are gone: " << state();
    EXPECT_FALSE(dock.isSuitePresent());
    EXPECT_EQ(utilities.dockPosition(), DockPosition::right);
}

TEST_F(DockX11, OurOwnDockTypeWindowsAreNeverTheDock) {
    test::X11TestWindow window(QRect(0, 1020, 1920, 60), true, qint64(getpid()));
    window.setStrut(ScreenEdge::bottom, 60, QSize(1920, 1080));
    ASSERT_TRUE(test::waitUntil([] { return mainScreen().m_visibleFrame == QRectF(0, 60, 1920, 1020); },
                                windowManagerSeconds))
        << "the strut still shapes the usable area: " << state();
    EXPECT_FALSE(Dock::shared().dockWindow().has_value());
    EXPECT_EQ(DockUtilities::shared().dockPosition(), DockPosition::bottom) << "by the screen rule";
}

} // namespace
} // namespace kestrup
