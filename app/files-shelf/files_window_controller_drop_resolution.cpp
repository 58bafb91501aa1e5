// Resolving the drop zone of a drop that arrives without one, from the
// controller's folder-browser and hover state.

#include "app/files-shelf/files_shelf_drop_zone_resolution.h"
#include "app/files-shelf/files_window_controller.h"
#include "platform/dispatch/dispatch.h"
#include "platform/screens/screens.h"

#include <QCursor>

namespace kestrup {

namespace {

// A tile's frame on the screen while it still sits in a window; a tile taken
// out of its container has none.
std::optional<QRectF> anchorScreenFrame(const QPointer<QWidget>& view) {
    if (!view || view->isWindow())
        return std::nullopt;
    return Screens::shared().fromQt(QRectF(QPointF(view->mapToGlobal(QPoint(0, 0))), QSizeF(view->size())));
}

} // namespace

std::optional<qint64> FilesWindowController::resolvedDropZoneIndex(std::optional<qint64> zoneIndex) const {
    if (zoneIndex)
        return zoneIndex;
    DropZoneResolutionState state;
    state.m_pointer = m_dropPointerLocationProvider ? m_dropPointerLocationProvider()
                                                    : Screens::shared().fromQt(QPointF(QCursor::pos()));
    if (m_dropZoneFolderBrowserWindow && m_dropZoneFolderBrowserWindow->isVisible())
        state.m_folderBrowserFrame =
            Screens::shared().fromQt(QRectF(m_dropZoneFolderBrowserWindow->frameGeometry()));
    state.m_folderBrowserZoneIndex = m_dropZoneFolderBrowserZoneIndex;
    state.m_pendingHoverIndex = m_pendingDropZoneHoverIndex;
    state.m_pendingHoverAnchorFrame = anchorScreenFrame(m_pendingDropZoneHoverAnchorView);
    state.m_lastHoveredIndex = m_lastHoveredDropZoneIndex;
    state.m_lastHoveredAnchorFrame = anchorScreenFrame(m_lastHoveredDropZoneAnchorView);
    state.m_lastHoveredScreenFrame = m_lastHoveredDropZoneScreenFrame;
    // The hover time stamp is monotonic uptime; 0 means no hover yet.
    if (m_lastHoveredDropZoneTimestamp > 0)
        state.m_lastHoveredAge = dispatch::uptime() - m_lastHoveredDropZoneTimestamp;
    return resolveDropZoneIndex(zoneIndex, state);
}

} // namespace kestrup
