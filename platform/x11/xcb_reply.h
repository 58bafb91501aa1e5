#pragma once

// Owning XCB replies, and asking for one without an error event.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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

} // namespace kestrup::xcb
