#pragma once

// Key grabs on the root window, on a connection of the grabber's own. A
// shortcut is released when the key of a grab is let go after a press with
// the grab's modifiers, whatever the modifiers are by then; a key held down
// calls it once, since the server's auto-repeat (a release followed at once
// by a press of the same key at the same server time) is ignored.

#include <Qt>

#include <functional>
#include <memory>

namespace kestrup::hotkeys {

class X11KeyGrabber {
public:
    using Released = std::function<void(int id)>;
    enum class GrabResult { grabbed, heldElsewhere, noSuchKey, noConnection };

    // Null unless Qt runs on xcb and the display answers.
    static std::unique_ptr<X11KeyGrabber> create(Released released);
    virtual ~X11KeyGrabber() = default;

    // Grabs every key code of `keysym` with `modifiers` and each lock-key
    // variant (none, CapsLock, NumLock, both). All or nothing: when the server
    // refuses one, none is kept.
    virtual GrabResult grab(int id, quint32 keysym, Qt::KeyboardModifiers modifiers) = 0;
    virtual void ungrab(int id) = 0;
    // Presses of grabbed keys received, the server's repeats included.
    virtual quint64 pressesReceived() const = 0;
};

} // namespace kestrup::hotkeys
