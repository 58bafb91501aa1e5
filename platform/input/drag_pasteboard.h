#pragma once

// The drag pasteboard's change count. On X11 a drag's data travels through
// the "XdndSelection" selection: every drag source takes ownership of it when
// its drag begins. The count rises with each new owner or new ownership time
// stamp, so it tells one drag from the next, as the drag pasteboard's change
// count does. The content of a drag is read from the Qt drag event itself.
//
// The shared instance watches the selection through XFixes on a connection
// of its own; without an X display the count stays where it is. Tests install
// their own instance. Main thread.

#include <QtGlobal>

namespace kestrup::input {

class DragPasteboard {
public:
    virtual ~DragPasteboard() = default;
    // The number of drags begun since the watch started (0 at first).
    virtual qint64 changeCount() = 0;

    static DragPasteboard& shared();
    // Replaces the shared instance (tests); none puts the real one back.
    static void setSharedForTesting(DragPasteboard* pasteboard);
};

} // namespace kestrup::input
