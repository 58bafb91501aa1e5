// The pointer logic's monitors on the test display (Xvfb 1920 x 1080,
// openbox): another client moves the pointer, drags and holds keys with
// XTest, as the user would in another program.

#include "tests/reveal/reveal_pointer_fixture.h"
#include "tests/reveal/xtest_client.h"

#include <QGuiApplication>

namespace kestrup::test {
namespace {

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
    // The right click on the desktop opened the window manager's menu, which
    // holds the pointer: later tests on this display need it free.
    EXPECT_TRUE(m_other.freePointer());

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
