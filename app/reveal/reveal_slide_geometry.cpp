#include "app/reveal/reveal_slide_geometry.h"

#include "app/reveal/reveal_edge_geometry.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

double slideUpDurationForSpeed(double speed) {
    // A speed that is not a number counts as slow.
    if (!(speed > 120))
        return 0.16;
    const double share = std::min(1.0, (std::min(speed, 2000.0) - 120) / 880);
    return std::max(0.06, 0.16 - 0.1 * share);
}

double slideDownDurationForSpeed(std::optional<double> speed) {
    if (!speed || !(*speed > 210))
        return 0.15;
    const double share = std::min(1.0, (std::min(*speed, 2000.0) - 210) / 860);
    return std::max(0.08, 0.15 - 0.07 * share);
}

bool isOnSlidePath(const QString& edge, const QRectF& known, const QRectF& target, const QRectF& offscreen) {
    if (known.width() != target.width() || known.height() != target.height())
        return false;
    const auto between = [](double value, double a, double b) {
        return value >= std::min(a, b) && value <= std::max(a, b);
    };
    switch (revealEdgeFromName(edge)) {
    case RevealEdge::left:
    case RevealEdge::right:
        return std::abs(known.y() - target.y()) < 1 && between(known.x(), target.x(), offscreen.x());
    case RevealEdge::bottom:
        break;
    }
    return std::abs(known.x() - target.x()) < 1 && between(known.y(), target.y(), offscreen.y());
}

bool isAlreadyOffscreen(const QString& edge, const QRectF& frame, const QRectF& screen,
                        const QRectF& offscreen) {
    switch (revealEdgeFromName(edge)) {
    case RevealEdge::right:
        return frame.x() >= screen.x() + screen.width() - 1;
    case RevealEdge::left:
        return frame.x() <= screen.x() - frame.width() + 1;
    case RevealEdge::bottom:
        break;
    }
    return std::abs(frame.y() - offscreen.y()) < 1;
}

QRectF shelfPeekFrame(const QString& edge, const QRectF& frame, const QRectF& screen, double fraction) {
    QRectF peek = frame;
    switch (revealEdgeFromName(edge)) {
    case RevealEdge::right:
        peek.moveLeft(screen.x() + screen.width() - frame.width() * fraction);
        break;
    case RevealEdge::left:
        peek.moveLeft(screen.x() - frame.width() * (1 - fraction));
        break;
    case RevealEdge::bottom:
        peek.moveTop(screen.y() - frame.height() * (1 - fraction));
        break;
    }
    return peek;
}

} // namespace kestrup
