#include "platform/input/drag_pasteboard.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kestrup::input {

namespace {

class X11DragPasteboard final : public DragPasteboard {
public:
    X11DragPasteboard() { connect(); }
    ~X11DragPasteboard() override {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    X11DragPasteboard(const X11DragPasteboard&) = delete;
    X11DragPasteboard& operator=(const X11DragPasteboard&) = delete;

    qint64 changeCount() override {
        if (!m_connection)
            return m_count;
        // A round trip first: every ownership change the server made before
        // this call has then reached this connection's queue, even when the
        // drag's own messages reached Qt's connection first.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
                if (notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                    (notify->owner != m_owner || notify->selection_timestamp != m_timestamp)) {
                    m_owner = notify->owner;
                    m_timestamp = notify->selection_timestamp;
                    ++m_count;
                }
            }
            free(event);
        }
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
        return m_count;
    }

private:
    void connect() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!extension || !extension->present) {
            xcb_disconnect(connection);
            return;
        }
        free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 2, 0), nullptr));
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        static const char name[] = "XdndSelection";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr);
        if (it.rem <= 0 || !atom) {
            free(atom);
            xcb_disconnect(connection);
            return;
        }
        xcb_xfixes_select_selection_input(connection, it.data->root, atom->atom,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        free(atom);
        m_connection = connection;
        m_firstEvent = extension->first_event;
        changeCount();
        // The owner found at start-up belongs to a drag that was under way
        // before: it does not count.
        m_count = 0;
    }

    xcb_connection_t* m_connection = nullptr;
    quint8 m_firstEvent = 0;
    xcb_window_t m_owner = XCB_NONE;
    xcb_timestamp_t m_timestamp = 0;
    qint64 m_count = 0;
};

DragPasteboard*& testPasteboard() {
    static DragPasteboard* pasteboard = nullptr;
    return pasteboard;
}

} // namespace

DragPasteboard& DragPasteboard::shared() {
    if (DragPasteboard* pasteboard = testPasteboard())
        return *pasteboard;
    static X11DragPasteboard pasteboard;
    return pasteboard;
}

void DragPasteboard::setSharedForTesting(DragPasteboard* pasteboard) {
    testPasteboard() = pasteboard;
}

} // namespace kestrup::input
