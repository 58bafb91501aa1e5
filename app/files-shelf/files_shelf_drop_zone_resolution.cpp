#include "app/files-shelf/files_shelf_drop_zone_resolution.h"

#include "app/foundation/geometry.h"

#include <cmath>

namespace kestrup {

namespace {

bool holds(const std::optional<QRectF>& frame, double slop, const QPointF& pointer) {
    return frame && rectContains(frame->adjusted(-slop, -slop, slop, slop), pointer);
}

} // namespace

std::optional<qint64> resolveDropZoneIndex(std::optional<qint64> carried,
                                           const DropZoneResolutionState& state) {
    if (carried)
        return carried;
    if (state.m_folderBrowserZoneIndex &&
        holds(state.m_folderBrowserFrame, dropZoneResolutionSlop, state.m_pointer))
        return state.m_folderBrowserZoneIndex;
    if (state.m_pendingHoverIndex &&
        holds(state.m_pendingHoverAnchorFrame, dropZoneResolutionSlop, state.m_pointer))
        return state.m_pendingHoverIndex;
    // A clock that went back gives a negative age, which is no hover age.
    const double age = state.m_lastHoveredAge;
    if (state.m_lastHoveredIndex && std::isfinite(age) && age >= 0 && age <= lastHoveredDropZoneMaximumAge) {
        const std::optional<QRectF> frame =
            state.m_lastHoveredAnchorFrame ? state.m_lastHoveredAnchorFrame : state.m_lastHoveredScreenFrame;
        if (holds(frame, lastHoveredDropZoneSlop, state.m_pointer))
            return state.m_lastHoveredIndex;
    }
    return std::nullopt;
}

} // namespace kestrup
