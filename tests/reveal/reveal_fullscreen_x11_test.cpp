// The full-screen detection on the test display (Xvfb, openbox), over the
// real window list: a window of another program entering and leaving full
// screen, and a screen-sized window of this program, which never counts.

#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "platform/screens/screens.h"
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <unistd.h>
#include <xcb/xcb.h>

namespace kestrup {
namespace {

// The window manager may still be starting when the first window is made.
constexpr double windowManagerSeconds = 30;

// A window of another program on a connection of its own, full screen from
// the start; destroyed with the object.
class FullScreenClient {
public:
    explicit FullScreenClient(qint64 processId) {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("no X display for the test window");
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
        m_window = xcb_generate_id(m_connection);
        const quint32 values[] = {screens.data->black_pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 100, 100, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual, XCB_CW_BACK_PIXEL,
                          values);
        const quint32 pid = quint32(processId);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        const char wmClass[] = "kestrupplayer\0KestrupPlayer";
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                            8, sizeof(wmClass), wmClass);
        const xcb_atom_t fullScreen = atom("_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 1, &fullScreen);
        xcb_map_window(m_connection, m_window);
        sync();
    }
    ~FullScreenClient() {
        xcb_destroy_window(m_connection, m_window);
        sync();
        xcb_disconnect(m_connection);
    }
    FullScreenClient(const FullScreenClient&) = delete;
    FullScreenClient& operator=(const FullScreenClient&) = delete;

    // Asks the window manager to take the window out of full screen.
    void leaveFullScreen() {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = 0; // remove
        message.data.data32[1] = atom("_NET_WM_STATE_FULLSCREEN");
        message.data.data32[3] = 1; // a normal application
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        sync();
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;
};

class MainScreenShelf : public RevealShelfHost {
public:
    const QObject* window() const override { return &m_window; }
    bool isWindowVisible() const override { return true; }
    QRectF windowFrame() const override { return {}; }
    std::optional<Screen> windowScreen() const override { return Screens::shared().mainScreen(); }
    QObject m_window;
};

class StatusRecorder : public RevealStatusUi {
public:
    void updateFullScreenExplanation(const QMap<QString, bool>& evidence,
                                     const std::optional<Screen>&) override {
        m_last = evidence;
    }
    void showStatusPopover(const QString& text, double, double) override { m_notices.append(text); }
    QMap<QString, bool> m_last;
    QStringList m_notices;
};

class FullScreenDetectionX11 : public test::KestrupTest {
protected:
    void SetUp() override {
        test::KestrupTest::SetUp();
        resetRevealModuleValuesForTesting();
        RevealEnginePorts ports;
        ports.m_filesHost = &m_shelf;
        ports.m_statusUi = m_status;
        ports.m_measuredDockSize = [] { return QSizeF(800, 70); };
        m_engine = std::make_unique<RevealEngine>(std::move(ports));
        RevealFullScreenActions actions;
        actions.m_hideKestrupWindows = [this](bool, std::optional<double>) {
            m_actions.append(QStringLiteral("hide"));
        };
        actions.m_showKestrup = [this](const RevealShowArguments& show) {
            m_actions.append(QStringLiteral("show:") + show.m_caller);
        };
        m_engine->setFullScreenActions(std::move(actions));
    }
    void TearDown() override {
        m_engine.reset();
        resetRevealModuleValuesForTesting();
        test::KestrupTest::TearDown();
    }
    bool passFinds() {
        m_engine->checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("handleSpaceDidChange"));
        return revealModuleValues().m_fullScreenWindowFound;
    }

    MainScreenShelf m_shelf;
    std::shared_ptr<StatusRecorder> m_status = std::make_shared<StatusRecorder>();
    std::unique_ptr<RevealEngine> m_engine;
    QStringList m_actions;
};

TEST_F(FullScreenDetectionX11, AFullScreenWindowHidesTheShelvesAndItsEndBringsThemBack) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    FullScreenClient player(getppid());
    ASSERT_TRUE(test::waitUntil([&] { return passFinds(); }, windowManagerSeconds));
    EXPECT_TRUE(m_actions.contains(QStringLiteral("hide")));
    EXPECT_EQ(m_status->m_last, (QMap<QString, bool>{{QStringLiteral("KestrupPlayer"), true}}));

    m_actions.clear();
    player.leaveFullScreen();
    ASSERT_TRUE(test::waitUntil([&] { return !passFinds(); }, windowManagerSeconds));
    EXPECT_TRUE(m_actions.contains(QStringLiteral("show:checkIfAnyWindowOccupiesEntireScreen")));
    EXPECT_TRUE(m_status->m_last.isEmpty());
}

TEST_F(FullScreenDetectionX11, TheProgramsOwnScreenSizedWindowNeverCounts) {
    const std::optional<Screen> screen = Screens::shared().mainScreen();
    ASSERT_TRUE(screen);
    QWidget own;
    own.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    own.setGeometry(QRect(QPoint(0, 0), screen->m_frame.size().toSize()));
    own.show();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            for (const WindowInfo& info : m_engine->windowList().fullscreenScanWindows()) {
                if (info.value(windowinfokeys::ownerName).toString() == QStringLiteral("Kestrup"))
                    return true;
            }
            return false;
        },
        windowManagerSeconds));
    EXPECT_FALSE(passFinds());
    EXPECT_TRUE(m_engine->fullScreenAppEvidence().isEmpty());
    EXPECT_TRUE(m_status->m_notices.isEmpty());
}

} // namespace
} // namespace kestrup
