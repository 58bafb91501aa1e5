// The window scans on the test display (Xvfb, openbox): full-screen windows
// as the window manager makes them, a desktop-type window, a minimised
// window and a window on another desktop.

#include "app/dock/window_scans.h"
#include "platform/screens/screens.h"
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <unistd.h>
#include <xcb/xcb.h>

namespace kestrup {
namespace {

// The window manager may still be starting when the first window is made.
constexpr double windowManagerSeconds = 30;

// A window of another program, with the states it asks for before it is
// mapped, on a connection of its own; destroyed with the object.
class TestWindow {
public:
    struct Options {
        bool fullScreen = false;
        bool desktopType = false;
        bool iconic = false;
        std::optional<quint32> desktop;
    };
    TestWindow(const QRect& frame, qint64 processId, const Options& options) {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("no X display for the test window");
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        m_window = xcb_generate_id(m_connection);
        const quint32 values[] = {screens.data->black_pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screens.data->root,
                          int16_t(frame.x()), int16_t(frame.y()), uint16_t(frame.width()),
                          uint16_t(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screens.data->root_visual, XCB_CW_BACK_PIXEL, values);
        const quint32 pid = quint32(processId);
        setCardinals("_NET_WM_PID", XCB_ATOM_CARDINAL, {pid});
        const char wmClass[] = "kestrupscantest\0KestrupScanTest";
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                            8, sizeof(wmClass), wmClass);
        if (options.fullScreen)
            setCardinals("_NET_WM_STATE", XCB_ATOM_ATOM, {atom("_NET_WM_STATE_FULLSCREEN")});
        if (options.desktopType)
            setCardinals("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {atom("_NET_WM_WINDOW_TYPE_DESKTOP")});
        if (options.desktop)
            setCardinals("_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {*options.desktop});
        if (options.iconic) {
            const quint32 hints[9] = {2, 0, 3}; // StateHint, IconicState
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_HINTS,
                                XCB_ATOM_WM_HINTS, 32, 9, hints);
        }
        xcb_map_window(m_connection, m_window);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~TestWindow() {
        xcb_destroy_window(m_connection, m_window);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        xcb_disconnect(m_connection);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    quint32 id() const { return m_window; }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }
    void setCardinals(const char* name, xcb_atom_t type, std::initializer_list<quint32> values) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom(name), type, 32,
                            quint32(values.size()), values.begin());
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
};

class WindowScansX11 : public test::KestrupTest {
protected:
    static std::optional<WindowInfo> scanned(quint32 window) {
        for (const WindowInfo& info : WindowScans::fullscreenScanWindowList()) {
            if (info.value(windowinfokeys::number).toLongLong() == qlonglong(window))
                return info;
        }
        return std::nullopt;
    }
    static std::optional<QRectF> frameOf(const WindowInfo& info) {
        return WindowScans::cocoaFrameFromWindowBounds(info.value(windowinfokeys::bounds).toMap());
    }
    static Screen mainScreen() { return *Screens::shared().mainScreen(); }
    static bool confirmed(qint64 processId) {
        FullscreenConfirmationCache cache;
        return WindowScans::isAccessibilityConfirmedFullscreen(qint32(processId), mainScreen(), cache);
    }
    // Process ids no other window of the display claims.
    const qint64 m_fullScreenProcess = getppid();
    const qint64 m_otherProcess = 1;
};

TEST_F(WindowScansX11, AFullScreenWindowFillsItsScreenAndIsConfirmed) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(WindowScanner::shared().isAvailable());
    const QRectF screen = mainScreen().m_frame;
    TestWindow normal(QRect(100, 100, 400, 300), m_otherProcess, {});
    TestWindow full(QRect(200, 200, 300, 200), m_fullScreenProcess,
                    {.fullScreen = true, .desktop = std::nullopt});
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const std::optional<WindowInfo> info = scanned(full.id());
            return info && frameOf(*info) == screen && scanned(normal.id());
        },
        windowManagerSeconds));
    const WindowInfo info = *scanned(full.id());
    EXPECT_EQ(info.value(windowinfokeys::layer).toInt(), 0);
    EXPECT_EQ(info.value(windowinfokeys::ownerPID).toLongLong(), m_fullScreenProcess);
    EXPECT_EQ(info.value(windowinfokeys::ownerName).toString(), QStringLiteral("KestrupScanTest"));
    EXPECT_EQ(WindowScans::screenForRect(*frameOf(info))->m_frame, screen);
    EXPECT_TRUE(confirmed(m_fullScreenProcess));
    EXPECT_FALSE(confirmed(m_otherProcess));
}

TEST_F(WindowScansX11, DesktopTypeAndMinimisedWindowsAreNotFullScreenCandidates) {
    const QRect screen(0, 0, 1920, 1080);
    TestWindow desktop(screen, m_otherProcess, {.desktopType = true, .desktop = std::nullopt});
    TestWindow minimised(screen, m_fullScreenProcess,
                         {.fullScreen = true, .iconic = true, .desktop = std::nullopt});
    TestWindow marker(QRect(10, 10, 50, 50), m_otherProcess, {});
    ASSERT_TRUE(
        test::waitUntil([&] { return scanned(marker.id()) && scanned(desktop.id()); }, windowManagerSeconds));
    // The desktop window is listed at the layer the scans skip.
    EXPECT_EQ(scanned(desktop.id())->value(windowinfokeys::layer).toInt(), -1);
    EXPECT_FALSE(scanned(minimised.id()).has_value());
    EXPECT_FALSE(confirmed(m_fullScreenProcess));
}

TEST_F(WindowScansX11, AFullScreenWindowOnAnotherDesktopCarriesItsNumber) {
    TestWindow here(QRect(10, 10, 50, 50), m_otherProcess, {});
    TestWindow elsewhere(QRect(0, 0, 640, 480), m_fullScreenProcess, {.fullScreen = true, .desktop = 2});
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const std::optional<WindowInfo> info = scanned(elsewhere.id());
            return info && info->value(windowinfokeys::workspace).toLongLong() == 2 && scanned(here.id());
        },
        windowManagerSeconds));
    EXPECT_EQ(WindowScans::workspaceForWindowNumber(elsewhere.id()), 2);
    EXPECT_FALSE(WindowScans::visibleWorkspaces({}).contains(2));
    EXPECT_TRUE(WindowScans::visibleWorkspaces({}).contains(0));
}

} // namespace
} // namespace kestrup
