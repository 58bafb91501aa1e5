#pragma once

// Rectangle tests with the edges the shelves' geometry rules use.

#include <QPointF>
#include <QRectF>

namespace kestrup {

// Whether `rect` contains `point`: the minimum sides count as inside and the
// maximum sides as outside, so neighbouring rectangles never both contain a
// point on their shared side (QRectF::contains counts every side). An empty
// rectangle contains nothing.
inline bool rectContains(const QRectF& rect, const QPointF& point) {
    const QRectF r = rect.normalized();
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
}

} // namespace kestrup
