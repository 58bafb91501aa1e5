// The current desktop on the test display (Xvfb, openbox): a change of the
// root window's _NET_CURRENT_DESKTOP is one Space change, and so is a client
// window entering or leaving full screen.

#include "platform/systemevents/system_events.h"

#include "platform/dock/dock.h"
#include "tests/support/fake_x11_clients.h"
#include "tests/support/kestrup_test.h"
#include "tests/support/x11_fullscreen_client.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace kestrup {
namespace {

// The root window's property, written by another client.
class DesktopWriter {
public:
    DesktopWriter() {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        const char* name = "_NET_CURRENT_DESKTOP";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name), nullptr);
        m_atom = atom->atom;
        std::free(atom);
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, m_atom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        if (property && xcb_get_property_value_length(property) == 4) {
            m_original = *static_cast<quint32*>(xcb_get_property_value(property));
            m_hadOriginal = true;
        }
        std::free(property);
    }
    ~DesktopWriter() {
        if (m_hadOriginal)
            write(m_original);
        else
            xcb_delete_property(m_connection, m_root, m_atom);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        xcb_disconnect(m_connection);
    }
    quint32 original() const { return m_original; }
    void write(quint32 desktop) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_atom, XCB_ATOM_CARDINAL, 32, 1,
                            &desktop);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
    quint32 m_original = 0;
    bool m_hadOriginal = false;
};

class SystemEventsX11 : public test::KestrupTest {};

TEST_F(SystemEventsX11, ANewCurrentDesktopIsOneSpaceChange) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    DesktopWriter writer;
    test::FakeX11ClientList clients;
    Dock dock(clients);
    SystemEventSources sources(clients, dock);
    QSignalSpy spaces(&sources, &SystemEvents::activeSpaceChanged);

    writer.write(writer.original() + 1);
    ASSERT_TRUE(test::waitUntil([&] { return spaces.count() == 1; }));
    // The same desktop written again is no change; the way back is.
    writer.write(writer.original() + 1);
    writer.write(writer.original());
    ASSERT_TRUE(test::waitUntil([&] { return spaces.count() >= 2; }));
    test::processEvents();
    EXPECT_EQ(spaces.count(), 2);
}

TEST_F(SystemEventsX11, AClientEnteringAndLeavingFullScreenChangesTheSpace) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    X11ClientList& clients = X11ClientList::shared();
    ASSERT_TRUE(clients.isAvailable());
    Dock dock(clients);
    SystemEventSources sources(clients, dock);
    QSignalSpy spaces(&sources, &SystemEvents::activeSpaceChanged);

    test::FullScreenClient player(1);
    ASSERT_TRUE(test::waitUntil([&] { return spaces.count() >= 1; }, 30));
    const int entered = int(spaces.count());
    player.leaveFullScreen();
    ASSERT_TRUE(test::waitUntil([&] { return spaces.count() > entered; }, 30));
}

} // namespace
} // namespace kestrup
