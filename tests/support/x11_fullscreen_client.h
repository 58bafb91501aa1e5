#pragma once

// A top-level window of another program on the test display, on a connection
// of its own, that asks for full screen before it is mapped and can ask the
// window manager to leave it again. Destroyed with the object.

#include <QtGlobal>

#include <xcb/xcb.h>

namespace kestrup::test {

class FullScreenClient {
public:
    // The window claims `processId` as its _NET_WM_PID and the class
    // "KestrupPlayer".
    explicit FullScreenClient(qint64 processId);
    ~FullScreenClient();
    FullScreenClient(const FullScreenClient&) = delete;
    FullScreenClient& operator=(const FullScreenClient&) = delete;

    quint32 id() const { return m_window; }
    // Asks the window manager to take the window out of full screen.
    void leaveFullScreen();

private:
    xcb_atom_t atom(const char* name);
    void sync();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;
};

} // namespace kestrup::test
