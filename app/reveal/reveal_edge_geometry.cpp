#include "app/reveal/reveal_edge_geometry.h"

#include "app/foundation/geometry.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

RevealEdge revealEdgeFromName(const QString& edge) {
    if (edge == QLatin1String("Left"))
        return RevealEdge::left;
    if (edge == QLatin1String("Right"))
        return RevealEdge::right;
    return RevealEdge::bottom;
}

QRectF hideModeHotAreaRect(const QRectF& f, RevealEdge edge, double thickness, double threshold) {
    const double t = std::isnan(thickness) ? 2.0 : std::max(thickness, 2.0);
    switch (edge) {
    case RevealEdge::left:
        return QRectF(f.left(), f.top(), t, f.height());
    case RevealEdge::right:
        return QRectF(f.right() - t, f.top(), t, f.height());
    case RevealEdge::bottom:
        break;
    }
    return QRectF(f.left(), f.top(), f.width(), std::max(t, threshold));
}

QRectF hideModeWakeZoneRect(const QRectF& f, RevealEdge edge, double threshold) {
    switch (edge) {
    case RevealEdge::left:
        return QRectF(f.left(), f.top(), threshold, f.height());
    case RevealEdge::right:
        return QRectF(f.right() - threshold, f.top(), threshold, f.height());
    case RevealEdge::bottom:
        break;
    }
    return QRectF(f.left(), f.top(), f.width(), threshold);
}

QRectF hiddenEdgeApproachZoneRect(const QRectF& f, RevealEdge edge, double threshold) {
    switch (edge) {
    case RevealEdge::left:
        return QRectF(f.left(), f.top(), 128, f.height());
    case RevealEdge::right:
        return QRectF(f.right() - 128, f.top(), 128, f.height());
    case RevealEdge::bottom:
        break;
    }
    const double height = std::max(threshold + 72, 120.0);
    return QRectF(f.left(), f.top(), f.width(), std::min(height, f.height()));
}

double clampedContactThickness(double value) {
    if (std::isnan(value))
        return 1;
    return std::clamp(value, 1.0, 32.0);
}

namespace {

// `value` limited to `low`...`high`, the upper limit winning when the two
// cross (a screen narrower than the contact thickness).
double limited(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

QRectF edgeStrip(const QRectF& f, RevealEdge edge, double c) {
    switch (edge) {
    case RevealEdge::left:
        return QRectF(f.left(), f.top(), c, f.height());
    case RevealEdge::right:
        return QRectF(f.right() - c, f.top(), c, f.height());
    case RevealEdge::bottom:
        break;
    }
    return QRectF(f.left(), f.top(), f.width(), c);
}

} // namespace

QList<QRectF> reverseHideContactRects(const QRectF& f, RevealEdge edge, double c,
                                      const QList<QRectF>& shelves, bool combined) {
    const QRectF strip = edgeStrip(f, edge, c);
    if (shelves.isEmpty())
        return {strip};
    if (combined) {
        switch (edge) {
        case RevealEdge::left: {
            double m = shelves.first().left();
            for (const QRectF& w : shelves)
                m = std::min(m, w.left());
            const double width = limited(m - f.left() + c, c, f.width());
            return {QRectF(f.left(), f.top(), width, f.height())};
        }
        case RevealEdge::right: {
            double m = shelves.first().right();
            for (const QRectF& w : shelves)
                m = std::max(m, w.right());
            const double x = std::max(f.left(), std::min(m - c, f.right() - c));
            return {QRectF(x, f.top(), f.right() - x, f.height())};
        }
        case RevealEdge::bottom: {
            double m = shelves.first().top();
            for (const QRectF& w : shelves)
                m = std::min(m, w.top());
            const double height = limited(m - f.top() + c, c, f.height());
            return {QRectF(f.left(), f.top(), f.width(), height)};
        }
        }
    }
    QList<QRectF> result;
    for (const QRectF& r : shelves) {
        QRectF area;
        switch (edge) {
        case RevealEdge::left:
            area = QRectF(f.left(), r.top(), limited(r.left() - f.left() + c, c, f.width()), r.height());
            break;
        case RevealEdge::right: {
            const double x = std::max(f.left(), std::min(r.right() - c, f.right() - c));
            area = QRectF(x, r.top(), f.right() - x, r.height());
            break;
        }
        case RevealEdge::bottom:
            area = QRectF(r.left(), f.top(), r.width(), limited(r.top() - f.top() + c, c, f.height()));
            break;
        }
        const QRectF kept = area.intersected(f);
        if (kept.width() > 0 && kept.height() > 0)
            result.append(kept);
    }
    if (result.isEmpty())
        return {strip};
    return result;
}

bool isInnerEdgeCrossing(const std::optional<QPointF>& previous, const QPointF& p, const QString& edge,
                         const QRectF& a) {
    if (rectContains(a, p))
        return true;
    if (!previous)
        return false;
    const QPointF q = *previous;
    const double dx = p.x() - q.x();
    const double dy = p.y() - q.y();
    // In the program's space top() is the minimum y and bottom() the maximum.
    const double minX = a.left(), maxX = a.right(), minY = a.top(), maxY = a.bottom();
    switch (revealEdgeFromName(edge)) {
    case RevealEdge::left: {
        if (!(q.x() > maxX && p.x() <= maxX && dx != 0))
            return false;
        const double t = (maxX - q.x()) / dx;
        if (!(t >= 0 && t <= 1))
            return false;
        const double y = q.y() + dy * t;
        return minY <= y && y <= maxY;
    }
    case RevealEdge::right: {
        if (!(q.x() < minX && p.x() >= minX && dx != 0))
            return false;
        const double t = (minX - q.x()) / dx;
        if (!(t >= 0 && t <= 1))
            return false;
        const double y = q.y() + dy * t;
        return minY <= y && y <= maxY;
    }
    case RevealEdge::bottom:
        break;
    }
    if (!(q.y() > maxY && p.y() <= maxY && dy != 0))
        return false;
    const double t = (maxY - q.y()) / dy;
    if (!(t >= 0 && t <= 1))
        return false;
    const double x = q.x() + dx * t;
    return minX <= x && x <= maxX;
}

bool isWithinEdgeContactDepth(const QString& edge, const QPointF& p, const QRectF& a, double depth) {
    if (!rectContains(a, p))
        return false;
    switch (revealEdgeFromName(edge)) {
    case RevealEdge::left:
        return p.x() - a.left() <= depth;
    case RevealEdge::right:
        return a.right() - p.x() <= depth;
    case RevealEdge::bottom:
        break;
    }
    return p.y() - a.top() <= depth;
}

} // namespace kestrup
