// The pointer logic's monitors on the test display (Xvfb 1920 x 1080,
// openbox): another client moves the pointer, drags and holds keys with
// XTest, as the user would in another program.

#include "tests/reveal/reveal_pointer_fixture.h"

#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace kestrup::test {
namespace {

// Another X client making input through XTest; whatever it holds is
// released when it goes.
class XTestClient {
public:
    XTestClient() {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
    }
    ~XTestClient() {
        if (!valid())
            return;
        for (const auto& [type, detail] : m_held)
            fake(type, detail);
        xcb_disconnect(m_connection);
    }
    bool valid() const { return m_root != XCB_NONE; }

    void move(int x, int y) {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(x),
                            qint16(y), 0);
        sync();
    }
    void press(quint8 type, quint8 detail) {
        m_held.append({quint8(type + 1), detail}); // the release of a press is the next event type
        fake(type, detail);
    }
    void release(quint8 type, quint8 detail) {
        m_held.removeAll(std::pair{type, detail});
        fake(type, detail);
    }

private:
    void fake(quint8 type, quint8 detail) {
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    QList<std::pair<quint8, quint8>> m_held;
};

// Control_L, Alt_L and Super_L in the server's default keymap.
constexpr quint8 kControl = 37;
constexpr quint8 kAlt = 64;
constexpr quint8 kSuper = 133;

class RevealPointerX11Test : public RevealPointerFixture {
public:
    void SetUp() override {
        RevealPointerFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(m_other.valid());
        // The real screens and the real monitors.
        m_screens.uninstall();
        m_monitors.reset();
    }
    XTestClient m_other;
};

TEST_F(RevealPointerX11Test, OtherProgramsMovesAndDragsReachTheGlobalMonitor) {
    const std::shared_ptr<RevealPointerMonitors> monitors = createPlatformPointerMonitors();
    QList<RevealPointerEvent> events;
    const std::optional<quint64> token = monitors->addGlobalPointerMonitor(
        [&events](const RevealPointerEvent& event) { events.append(event); });
    ASSERT_TRUE(token);

    m_other.move(300, 400);
    const QPointF expected = Screens::shared().fromQt(QPointF(300, 400));
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty() && events.last().m_location == expected; }));
    EXPECT_EQ(events.last().m_type, RevealPointerEventType::mouseMoved);
    EXPECT_EQ(events.last().m_subtype, 0);

    m_other.press(XCB_BUTTON_PRESS, 1);
    m_other.move(340, 380);
    ASSERT_TRUE(waitUntil([&] { return events.last().m_type == RevealPointerEventType::leftMouseDragged; }));
    EXPECT_EQ(events.last().m_location, Screens::shared().fromQt(QPointF(340, 380)));
    EXPECT_EQ(events.last().m_delta, QPointF(40, 20)) << "the program's space has y upwards";
    m_other.release(XCB_BUTTON_RELEASE, 1);

    m_other.press(XCB_BUTTON_PRESS, 3);
    m_other.move(350, 380);
    ASSERT_TRUE(waitUntil([&] { return events.last().m_type == RevealPointerEventType::rightMouseDragged; }));
    m_other.release(XCB_BUTTON_RELEASE, 3);

    monitors->removeMonitor(*token);
    const qsizetype seen = events.size();
    m_other.move(500, 500);
    processEvents();
    processEvents();
    EXPECT_EQ(events.size(), seen);
}

TEST_F(RevealPointerX11Test, ControlAltAndSuperHeldRunTheHotkey) {
    pointerEngine().monitorMouseMovement(std::nullopt, false);
    ASSERT_TRUE(m_engine->m_globalKeyMonitor);
    m_other.press(XCB_KEY_PRESS, kControl);
    m_other.press(XCB_KEY_PRESS, kAlt);
    processEvents();
    EXPECT_FALSE(m_calls.showCallers().contains(QStringLiteral("hideModeHotkey"))) << "two of the three";
    m_other.press(XCB_KEY_PRESS, kSuper);
    EXPECT_TRUE(waitUntil([&] { return m_calls.showCallers().contains(QStringLiteral("hideModeHotkey")); }));
    m_other.release(XCB_KEY_RELEASE, kSuper);
    m_other.release(XCB_KEY_RELEASE, kAlt);
    m_other.release(XCB_KEY_RELEASE, kControl);
    pointerEngine().removeAllPointerMonitors();
}

} // namespace
} // namespace kestrup::test
