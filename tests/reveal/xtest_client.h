#pragma once

// Another X client making input through XTest on the test display, as the
// user would in another program.

#include <QList>
#include <QtGlobal>

#include <cstdlib>
#include <memory>
#include <utility>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <unistd.h>

namespace kestrup::test {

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
    // Closes what holds the pointer (a window manager's menu opened by a
    // right click on the desktop) with Escape until the pointer can be
    // grabbed; false when it stays held.
    bool freePointer() {
        // The window manager may be slow to take its menu down on a busy
        // machine: up to 2 s, one Escape each 20 ms.
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> reply(
                xcb_grab_pointer_reply(m_connection,
                                       xcb_grab_pointer(m_connection, 0, m_root, 0, XCB_GRAB_MODE_ASYNC,
                                                        XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                                        XCB_CURRENT_TIME),
                                       nullptr),
                &std::free);
            if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
                xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
                sync();
                return true;
            }
            fake(XCB_KEY_PRESS, kEscape);
            fake(XCB_KEY_RELEASE, kEscape);
            usleep(20000);
        }
        return false;
    }
    // The client's connection, for questions to the server.
    xcb_connection_t* connection() const { return m_connection; }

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
    // Escape in the server's default keymap.
    static constexpr quint8 kEscape = 9;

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

} // namespace kestrup::test
