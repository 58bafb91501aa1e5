#pragma once

// The edges of a rectangle as the geometry rules name them: a rectangle with
// a negative width or height reaches the other way from its origin, and a
// side that is not a number stays one.

#include <QRectF>

namespace kestrup::rectedges {

inline double minX(const QRectF& r) {
    return r.width() < 0 ? r.x() + r.width() : r.x();
}
inline double maxX(const QRectF& r) {
    return r.width() < 0 ? r.x() : r.x() + r.width();
}
inline double minY(const QRectF& r) {
    return r.height() < 0 ? r.y() + r.height() : r.y();
}
inline double maxY(const QRectF& r) {
    return r.height() < 0 ? r.y() : r.y() + r.height();
}
inline double midX(const QRectF& r) {
    return r.x() + r.width() / 2;
}
inline double midY(const QRectF& r) {
    return r.y() + r.height() / 2;
}

} // namespace kestrup::rectedges
