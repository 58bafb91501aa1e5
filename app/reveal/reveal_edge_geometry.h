#pragma once

// The rectangles laid along the shelves' screen edge and the pointer tests
// against them, as pure functions of the screen's frame and the settings.
// Rectangles and points are in the program's screen space (origin at the
// bottom-left of the primary screen, y up). An edge is "Left", "Right" or,
// for any other text, the bottom edge.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace kestrup {

enum class RevealEdge { left, right, bottom };
RevealEdge revealEdgeFromName(const QString& edge);

// The hot area of hide mode: `thickness` (raised to 2) wide along a side
// edge, max(thickness, threshold) high along the bottom; never cut to the
// screen.
QRectF hideModeHotAreaRect(const QRectF& screenFrame, RevealEdge edge, double thickness, double threshold);
// The wake zone: `threshold` deep along the edge.
QRectF hideModeWakeZoneRect(const QRectF& screenFrame, RevealEdge edge, double threshold);
// The approach zone: 128 wide along a side edge; max(threshold + 72, 120)
// high along the bottom, cut to the screen's height.
QRectF hiddenEdgeApproachZoneRect(const QRectF& screenFrame, RevealEdge edge, double threshold);

// The contact thickness of reverse hide: 1...32, and 1 for a value that is
// not a number.
double clampedContactThickness(double value);
// The reverse-hide contact areas for the visible shelf frames on the edge
// (`shelfFrames`, Files shelf first): one area from the screen edge to the
// shelves plus `contact` when `combined` (the Dock shares the edge and the
// shelves reveal with it), else one per shelf; the bare edge strip when there
// is nothing else.
QList<QRectF> reverseHideContactRects(const QRectF& screenFrame, RevealEdge edge, double contact,
                                      const QList<QRectF>& shelfFrames, bool combined);

// Whether the pointer is inside `area`, or its move from `previous` crossed
// the area's inner side (the side away from the screen edge) within the
// area's extent along that side.
bool isInnerEdgeCrossing(const std::optional<QPointF>& previous, const QPointF& current, const QString& edge,
                         const QRectF& area);
// Whether `point` is inside `area` and at most `depth` from its side at the
// screen edge.
bool isWithinEdgeContactDepth(const QString& edge, const QPointF& point, const QRectF& area, double depth);

} // namespace kestrup
