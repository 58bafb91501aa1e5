#include "tests/support/x11_test_window.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <xcb/xcb.h>

namespace kestrup::test {

struct X11TestWindow::Impl {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    void setCardinals(const char* name, xcb_atom_t type, const quint32* values, quint32 count) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, 32, count, values);
    }

    // Asks for the position and size as the program gave them, so the
    // window manager keeps them.
    void setNormalHints(const QRect& frame) {
        quint32 hints[18] = {};
        hints[0] = 1 | 2 | 4 | 8; // user and program position and size
        hints[1] = quint32(frame.x());
        hints[2] = quint32(frame.y());
        hints[3] = quint32(frame.width());
        hints[4] = quint32(frame.height());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    }

    // A round trip, so everything sent has reached the server.
    void sync() {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
};

X11TestWindow::X11TestWindow(const QRect& frame, bool dock, std::optional<qint64> processId,
                             const QString& className)
    : d(std::make_unique<Impl>()) {
    int screenNumber = 0;
    d->connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(d->connection))
        throw std::runtime_error("no X display for the test window");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(d->connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    d->window = xcb_generate_id(d->connection);
    const quint32 values[] = {screen->black_pixel};
    xcb_create_window(d->connection, XCB_COPY_FROM_PARENT, d->window, screen->root, int16_t(frame.x()),
                      int16_t(frame.y()), uint16_t(frame.width()), uint16_t(frame.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    if (dock) {
        const quint32 type = d->atom("_NET_WM_WINDOW_TYPE_DOCK");
        d->setCardinals("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, &type, 1);
    }
    if (processId) {
        const quint32 pid = quint32(*processId);
        d->setCardinals("_NET_WM_PID", XCB_ATOM_CARDINAL, &pid, 1);
    }
    const QByteArray name = className.toLatin1();
    const QByteArray wmClass = name.toLower() + '\0' + name + '\0';
    xcb_change_property(d->connection, XCB_PROP_MODE_REPLACE, d->window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        8, quint32(wmClass.size()), wmClass.constData());
    d->setNormalHints(frame);
    xcb_map_window(d->connection, d->window);
    d->sync();
}

X11TestWindow::~X11TestWindow() {
    xcb_destroy_window(d->connection, d->window);
    d->sync();
    xcb_disconnect(d->connection);
}

quint32 X11TestWindow::id() const {
    return d->window;
}

void X11TestWindow::setStrut(ScreenEdge edge, int width, const QSize& rootSize) {
    const X11Strut s = X11Strut::wholeEdge(edge, width, rootSize);
    const quint32 partial[12] = {
        quint32(s.m_left),       quint32(s.m_right),    quint32(s.m_top),          quint32(s.m_bottom),
        quint32(s.m_leftStartY), quint32(s.m_leftEndY), quint32(s.m_rightStartY),  quint32(s.m_rightEndY),
        quint32(s.m_topStartX),  quint32(s.m_topEndX),  quint32(s.m_bottomStartX), quint32(s.m_bottomEndX)};
    d->setCardinals("_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, partial, 12);
    d->setCardinals("_NET_WM_STRUT", XCB_ATOM_CARDINAL, partial, 4);
    d->sync();
}

void X11TestWindow::moveTo(const QRect& frame) {
    d->setNormalHints(frame);
    const quint32 values[] = {quint32(frame.x()), quint32(frame.y()), quint32(frame.width()),
                              quint32(frame.height())};
    xcb_configure_window(d->connection, d->window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    d->sync();
}

} // namespace kestrup::test
