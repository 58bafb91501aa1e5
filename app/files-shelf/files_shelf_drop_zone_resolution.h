#pragma once

// Which drop zone a drop belongs to when it arrives without one (released
// over a zone's folder browser or just beside a zone tile), from what the
// hover handling recorded. Frames and the pointer are in the program's
// screen space; ages come from the monotonic clock.

#include <QPointF>
#include <QRectF>
#include <QtGlobal>

#include <limits>
#include <optional>

namespace kestrup {

struct DropZoneResolutionState {
    // Where the pointer is.
    QPointF m_pointer;
    // The folder browser's frame while its window exists and is visible.
    std::optional<QRectF> m_folderBrowserFrame;
    std::optional<qint64> m_folderBrowserZoneIndex;
    std::optional<qint64> m_pendingHoverIndex;
    // The pending tile's frame while it is still in a window.
    std::optional<QRectF> m_pendingHoverAnchorFrame;
    std::optional<qint64> m_lastHoveredIndex;
    // The last hovered tile's frame while it is still in a window, else the
    // frame recorded when it was hovered.
    std::optional<QRectF> m_lastHoveredAnchorFrame;
    std::optional<QRectF> m_lastHoveredScreenFrame;
    // Seconds since the last hover.
    double m_lastHoveredAge = std::numeric_limits<double>::infinity();
};

// Points the folder browser and the pending tile are enlarged by, the
// enlargement and the longest age of the last hover.
inline constexpr double dropZoneResolutionSlop = 10;
inline constexpr double lastHoveredDropZoneSlop = 12;
inline constexpr double lastHoveredDropZoneMaximumAge = 1;

// `carried` when the drop carries a zone; else the folder browser's zone, the
// pending hover's, then the last hover's (when at most a second old), each
// when its enlarged frame holds the pointer; else none.
std::optional<qint64> resolveDropZoneIndex(std::optional<qint64> carried,
                                           const DropZoneResolutionState& state);

} // namespace kestrup
