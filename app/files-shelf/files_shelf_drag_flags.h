#pragma once

// Process-wide states of the drag machinery that the Files shelf's drop
// handling reads and global drag tracking writes: whether the current drag
// started on a shelf item, the left button's last known state and the drag
// pasteboard change count last seen. Whether a drag is tracked at all is the
// reveal values' drag flag. Plain values, main thread only.

#include <QString>
#include <QtGlobal>

namespace kestrup {

struct FilesShelfDragFlags {
    bool m_isShelfOriginDrag = false;
    // "down", "up" or "dragging".
    QString m_leftMouseState = QStringLiteral("up");
    qint64 m_lastDragPasteboardChangeCount = -1;
};

FilesShelfDragFlags& filesShelfDragFlags();

} // namespace kestrup
