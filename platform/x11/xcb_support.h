#pragma once

// What the readers of the X server share: owning replies, a connection of
// their own to the display Qt runs on, atoms, and 32-bit property values.

#include <xcb/xcb.h>

#include <QSize>
#include <QtGlobal>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace kestrup::xcb {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The reply of `cookie`, asked with an error pointer so that a request the
// server refuses (a window that has just gone, an extension it lacks) gives
// no reply instead of an error event on the connection's queue.
template <typename Reply, typename Cookie, typename Function>
ReplyPtr<Reply> reply(xcb_connection_t* connection, Function function, Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<Reply> result(function(connection, cookie, &error));
    std::free(error);
    return result;
}

// A connection of its own to the display Qt runs on, and the default
// screen's root window.
struct OwnConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    QSize rootSize;
};

// Opens it; none (and nothing left open) when Qt does not run on xcb or the
// display cannot be reached. The caller disconnects it.
std::optional<OwnConnection> openOwnConnection();

// Interns `count` atoms in one round trip; XCB_ATOM_NONE for any the server
// does not answer.
void internAtoms(xcb_connection_t* connection, const char* const* names, int count, xcb_atom_t* atoms);

// The 32-bit values of a property; empty when it is absent or of another format.
std::vector<quint32> cardinals(const xcb_get_property_reply_t* property);

// Sizes X allows run to 65535; a 32-bit value past that is nonsense and
// counts as 0.
inline int sizeValue(quint32 value) {
    return value > 65535 ? 0 : int(value);
}

} // namespace kestrup::xcb
