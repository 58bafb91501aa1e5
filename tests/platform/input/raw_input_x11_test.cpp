// The raw input source on the test display (Xvfb 1920 x 1080, openbox):
// another client makes pointer and key input with XTest, and another client
// grabs the pointer, as a program running a drag would.

#include "platform/input/raw_input_source.h"

#include "platform/screens/screens.h"
#include "tests/support/kestrup_test.h"

#include <QGuiApplication>
#include <QList>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace kestrup::input {
namespace {

// Another X client: it makes input through XTest and may grab the pointer.
// Whatever it pressed is released when it goes, so no other test finds a
// button held.
class OtherClient {
public:
    OtherClient() {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
    }
    ~OtherClient() {
        if (!valid())
            return;
        for (const quint8 button : std::as_const(m_held))
            fake(XCB_BUTTON_RELEASE, button);
        xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        sync();
        xcb_disconnect(m_connection);
    }
    bool valid() const { return m_root != XCB_NONE; }

    void move(int x, int y) {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(x),
                            qint16(y), 0);
        sync();
    }
    void press(quint8 button) {
        m_held.append(button);
        fake(XCB_BUTTON_PRESS, button);
    }
    void release(quint8 button) {
        m_held.removeAll(button);
        fake(XCB_BUTTON_RELEASE, button);
    }
    void key(quint8 keyCode) {
        fake(XCB_KEY_PRESS, keyCode);
        fake(XCB_KEY_RELEASE, keyCode);
    }
    bool grabPointer() {
        const xcb_grab_pointer_cookie_t cookie = xcb_grab_pointer(
            m_connection, 0, m_root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_POINTER_MOTION,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
        xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(m_connection, cookie, nullptr);
        const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        return grabbed;
    }

private:
    void fake(quint8 type, quint8 detail) {
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    // A round trip: the server has handled every request sent before.
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    QList<quint8> m_held;
};

class RawInputX11 : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        m_source = createSystemRawInputSource();
        ASSERT_TRUE(m_source->isAvailable());
        ASSERT_TRUE(m_other.valid());
    }
    void TearDown() override {
        m_source.reset();
        KestrupTest::TearDown();
    }

    // Records what the handler for `categories` receives.
    RawInputSource::Token record(RawEventCategories categories, QList<RawInputEvent>& events) {
        return m_source->addHandler(categories,
                                    [&events](const RawInputEvent& event) { events.append(event); });
    }
    static bool waitForEvent(const QList<RawInputEvent>& events, RawEventType type, qsizetype from = 0) {
        return test::waitUntil([&] {
            for (qsizetype i = from; i < events.size(); ++i) {
                if (events[i].m_type == type)
                    return true;
            }
            return false;
        });
    }
    static QPointF programPoint(int x, int y) { return Screens::shared().fromQt(QPointF(x, y)); }

    std::unique_ptr<RawInputSource> m_source;
    OtherClient m_other;
};

TEST_F(RawInputX11, OtherProgramsInputArrivesWithItsPlaceAndButtons) {
    QList<RawInputEvent> events;
    ASSERT_NE(record(RawEventCategory::motion | RawEventCategory::buttons, events), 0u);

    m_other.move(100, 200);
    ASSERT_TRUE(waitForEvent(events, RawEventType::motion));
    EXPECT_EQ(events.last().m_location, programPoint(100, 200));
    EXPECT_EQ(events.last().m_location, QPointF(100, 880)); // y grows upwards from the bottom
    EXPECT_EQ(events.last().m_buttons, Qt::NoButton);
    EXPECT_EQ(m_source->pointerLocation(), QPointF(100, 880));

    events.clear();
    m_other.press(1);
    ASSERT_TRUE(waitForEvent(events, RawEventType::buttonPress));
    EXPECT_EQ(events.last().m_detail, 1u);
    EXPECT_EQ(events.last().m_buttons, Qt::LeftButton);

    // A drag: motion with the button held.
    events.clear();
    m_other.move(300, 400);
    ASSERT_TRUE(waitForEvent(events, RawEventType::motion));
    EXPECT_EQ(events.last().m_location, programPoint(300, 400));
    EXPECT_EQ(events.last().m_buttons, Qt::LeftButton);

    events.clear();
    m_other.release(1);
    ASSERT_TRUE(waitForEvent(events, RawEventType::buttonRelease));
    EXPECT_EQ(events.last().m_detail, 1u);
    EXPECT_EQ(events.last().m_buttons, Qt::NoButton);
}

TEST_F(RawInputX11, EventsKeepArrivingWhileAnotherProgramHoldsAGrab) {
    QList<RawInputEvent> events;
    ASSERT_NE(record(RawEventCategory::motion | RawEventCategory::buttons, events), 0u);
    OtherClient grabber;
    ASSERT_TRUE(grabber.valid());
    ASSERT_TRUE(grabber.grabPointer());

    m_other.move(500, 500);
    ASSERT_TRUE(waitForEvent(events, RawEventType::motion));
    EXPECT_EQ(events.last().m_location, programPoint(500, 500));
    m_other.press(3);
    ASSERT_TRUE(waitForEvent(events, RawEventType::buttonPress));
    EXPECT_EQ(events.last().m_buttons, Qt::RightButton);
    m_other.release(3);
    ASSERT_TRUE(waitForEvent(events, RawEventType::buttonRelease));
}

TEST_F(RawInputX11, KeysReachOnlyTheHandlersThatAskForThem) {
    QList<RawInputEvent> pointerEvents;
    QList<RawInputEvent> keyEvents;
    record(RawEventCategory::motion | RawEventCategory::buttons, pointerEvents);
    const RawInputSource::Token keys = record(RawEventCategory::keys, keyEvents);
    ASSERT_NE(keys, 0u);

    const quint8 shift = 50; // Shift_L in the server's default keymap: it types nothing
    m_other.key(shift);
    ASSERT_TRUE(waitForEvent(keyEvents, RawEventType::keyRelease));
    ASSERT_EQ(keyEvents.size(), 2);
    EXPECT_EQ(keyEvents[0].m_type, RawEventType::keyPress);
    EXPECT_EQ(keyEvents[0].m_detail, shift);
    EXPECT_EQ(keyEvents[1].m_detail, shift);

    // Once the key handler is gone, pointer events still come, keys do not.
    m_source->removeHandler(keys);
    m_other.key(shift);
    m_other.move(10, 10);
    ASSERT_TRUE(waitForEvent(pointerEvents, RawEventType::motion));
    EXPECT_EQ(keyEvents.size(), 2);
    for (const RawInputEvent& event : std::as_const(pointerEvents))
        EXPECT_NE(categoryOf(event.m_type), RawEventCategory::keys);
}

} // namespace
} // namespace kestrup::input
