#include "platform/shelfwindow/shelf_window_geometry.h"

#include "platform/screens/screens.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// Far past any screen; X itself takes 16-bit coordinates.
constexpr double kFarAway = 1e6;

int wholePixel(double value) {
    return int(std::lround(std::clamp(value, -kFarAway, kFarAway)));
}

// The rectangle between rounded edges, so that two frames that touch still
// touch after rounding.
QRect roundedRect(const QRectF& rect) {
    const int left = wholePixel(rect.left());
    const int top = wholePixel(rect.top());
    const int right = wholePixel(rect.left() + rect.width());
    const int bottom = wholePixel(rect.top() + rect.height());
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

bool isUsableShelfFrame(const QRectF& frame) {
    return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width()) &&
           std::isfinite(frame.height()) && frame.width() >= 0 && frame.height() >= 0;
}

ShelfWindowGeometry shelfWindowGeometry(const QRectF& frame, const QRectF& restingScreenFrame,
                                        const QRectF& primaryQtGeometry) {
    ShelfWindowGeometry geometry;
    if (!isUsableShelfFrame(frame))
        return geometry;
    geometry.m_contentFrame = roundedRect(rectToQt(frame, primaryQtGeometry));
    const QRect screen = isUsableShelfFrame(restingScreenFrame)
                             ? roundedRect(rectToQt(restingScreenFrame, primaryQtGeometry))
                             : QRect();
    const QRect part = geometry.m_contentFrame.intersected(screen);
    if (part.isEmpty())
        return geometry;
    geometry.m_nativeGeometry = part;
    geometry.m_contentOffset = geometry.m_contentFrame.topLeft() - part.topLeft();
    return geometry;
}

std::optional<int> restingScreenIndex(const QRectF& frame, const QList<QRectF>& screenFrames) {
    if (!isUsableShelfFrame(frame))
        return std::nullopt;
    std::optional<int> best;
    double bestArea = 0;
    for (int i = 0; i < screenFrames.size(); ++i) {
        const QRectF common = frame.intersected(screenFrames[i]);
        const double area = common.width() * common.height();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

} // namespace kestrup
