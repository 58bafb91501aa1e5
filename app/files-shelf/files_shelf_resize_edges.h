#pragma once

// The sides of the Files shelf that resize it with the mouse, by the edge
// the shelf stands on, and the small rules around them: the distance of a
// point to a side, the nearest side within the handle band, the cursor for
// the axes a handle changes, and whether hovering opens the paging view.
// Points and rectangles are in the shelf's own space with y up (the top
// side is the one with the larger y). Pure functions.

#include "app/files-shelf/files_shelf_types.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <qnamespace.h>

#include <optional>

namespace kestrup::files_shelf {

// The width of the band along a side that acts as its handle.
inline constexpr double shelfResizeHandleThickness = 6;

// "Bottom" → [right], "Left" → [right], "Right" → [left], else none.
QList<ShelfMouseResizeEdge> widthResizeEdges(const QString& shelfEdge);
// "Bottom" → [top], "Left" and "Right" → [bottom], else none.
QList<ShelfMouseResizeEdge> heightResizeEdges(const QString& shelfEdge);
// The side that moves the shelf along its edge (the outer edge offset):
// left of a bottom shelf, top of a side shelf, none for any other edge.
std::optional<ShelfMouseResizeEdge> outerOffsetResizeEdge(const QString& shelfEdge);
// The axis the outer-offset side changes: width on "Bottom", height on
// "Left" and "Right".
ShelfMouseResizeAxes outerOffsetResizeAxes(const QString& shelfEdge);

// The signed distance from `point` to the side, measured towards the inside:
// a point beyond the side is negative.
double resizeEdgeDistance(ShelfMouseResizeEdge edge, const QPointF& point, const QRectF& rect);
// The candidate within the handle band (beyond the side counts) with the
// smallest distance, the earlier one on a tie; none when no candidate is.
std::optional<ShelfMouseResizeEdge> nearestResizeEdge(const QList<ShelfMouseResizeEdge>& candidates,
                                                      const QPointF& point, const QRectF& rect);
// Both axes: crosshair; width: left-right; height: up-down; none: arrow.
Qt::CursorShape resizeCursor(ShelfMouseResizeAxes axes);

// The handle axes at `point` of a shelf `rect` on `shelfEdge`: the
// outer-offset side alone when the point is within its band, else the width
// and height sides within theirs. The caller tests that the point lies in
// the shelf at all.
ShelfMouseResizeAxes resizeHandleAxesAt(const QString& shelfEdge, const QPointF& point, const QRectF& rect);

// Whether hovering expands the shelf into its paging view rather than the
// plain expanded window: never with the swipe-through gesture mode, else
// exactly with the "paginationExpand" hover mode (both texts trimmed).
bool usesPaginationHoverExpand(const QString& swipeGestureMode, const QString& hoverExpandMode);

} // namespace kestrup::files_shelf
