#pragma once

// A drag pasteboard whose change count the test sets; installed as the
// shared one for as long as it lives.

#include "platform/input/drag_pasteboard.h"

namespace kestrup::test {

class FakeDragPasteboard : public input::DragPasteboard {
public:
    FakeDragPasteboard() { input::DragPasteboard::setSharedForTesting(this); }
    ~FakeDragPasteboard() override { input::DragPasteboard::setSharedForTesting(nullptr); }
    FakeDragPasteboard(const FakeDragPasteboard&) = delete;
    FakeDragPasteboard& operator=(const FakeDragPasteboard&) = delete;

    qint64 changeCount() override { return m_changeCount; }
    // A new drag begins.
    void beginDrag() { ++m_changeCount; }

    qint64 m_changeCount = 1;
};

} // namespace kestrup::test
