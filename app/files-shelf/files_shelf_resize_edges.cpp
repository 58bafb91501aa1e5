#include "app/files-shelf/files_shelf_resize_edges.h"

namespace kestrup::files_shelf {

using namespace Qt::StringLiterals;
using Edge = ShelfMouseResizeEdge;

QList<Edge> widthResizeEdges(const QString& shelfEdge) {
    if (shelfEdge == "Bottom"_L1 || shelfEdge == "Left"_L1)
        return {Edge::right};
    if (shelfEdge == "Right"_L1)
        return {Edge::left};
    return {};
}

QList<Edge> heightResizeEdges(const QString& shelfEdge) {
    if (shelfEdge == "Bottom"_L1)
        return {Edge::top};
    if (shelfEdge == "Left"_L1 || shelfEdge == "Right"_L1)
        return {Edge::bottom};
    return {};
}

std::optional<Edge> outerOffsetResizeEdge(const QString& shelfEdge) {
    if (shelfEdge == "Bottom"_L1)
        return Edge::left;
    if (shelfEdge == "Left"_L1 || shelfEdge == "Right"_L1)
        return Edge::top;
    return std::nullopt;
}

ShelfMouseResizeAxes outerOffsetResizeAxes(const QString& shelfEdge) {
    return {shelfEdge == "Bottom"_L1 ? ShelfMouseResizeAxes::width : ShelfMouseResizeAxes::height};
}

double resizeEdgeDistance(Edge edge, const QPointF& point, const QRectF& rect) {
    switch (edge) {
    case Edge::left:
        return point.x() - rect.left();
    case Edge::right:
        return rect.right() - point.x();
    case Edge::top: // y up: the top side has the larger y
        return rect.bottom() - point.y();
    case Edge::bottom:
        return point.y() - rect.top();
    }
    return 0;
}

std::optional<Edge> nearestResizeEdge(const QList<Edge>& candidates, const QPointF& point,
                                      const QRectF& rect) {
    std::optional<Edge> nearest;
    double nearestDistance = 0;
    for (const Edge edge : candidates) {
        const double distance = resizeEdgeDistance(edge, point, rect);
        if (distance > shelfResizeHandleThickness)
            continue;
        if (!nearest || distance < nearestDistance) {
            nearest = edge;
            nearestDistance = distance;
        }
    }
    return nearest;
}

Qt::CursorShape resizeCursor(ShelfMouseResizeAxes axes) {
    const bool width = axes.contains(ShelfMouseResizeAxes::width);
    const bool height = axes.contains(ShelfMouseResizeAxes::height);
    if (width && height)
        return Qt::CrossCursor;
    if (width)
        return Qt::SizeHorCursor;
    if (height)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

ShelfMouseResizeAxes resizeHandleAxesAt(const QString& shelfEdge, const QPointF& point, const QRectF& rect) {
    if (const std::optional<Edge> outer = outerOffsetResizeEdge(shelfEdge);
        outer && resizeEdgeDistance(*outer, point, rect) <= shelfResizeHandleThickness)
        return outerOffsetResizeAxes(shelfEdge);
    const auto within = [&](const QList<Edge>& edges) {
        for (const Edge edge : edges) {
            if (resizeEdgeDistance(edge, point, rect) <= shelfResizeHandleThickness)
                return true;
        }
        return false;
    };
    ShelfMouseResizeAxes axes;
    if (within(widthResizeEdges(shelfEdge)))
        axes.m_rawValue |= ShelfMouseResizeAxes::width;
    if (within(heightResizeEdges(shelfEdge)))
        axes.m_rawValue |= ShelfMouseResizeAxes::height;
    return axes;
}

bool usesPaginationHoverExpand(const QString& swipeGestureMode, const QString& hoverExpandMode) {
    if (swipeGestureMode.trimmed() == "swipeThroughVisibleItems"_L1)
        return false;
    return hoverExpandMode.trimmed() == "paginationExpand"_L1;
}

} // namespace kestrup::files_shelf
