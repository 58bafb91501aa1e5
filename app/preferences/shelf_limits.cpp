#include "app/preferences/shelf_limits.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

QString& currentShelfEdgeNameStorage() {
    static QString edge = QStringLiteral("Bottom");
    return edge;
}

// floor(share × extent) limited to lower...upper. A screen measure that is not
// a number gives the lower bound, like every clamp of the settings; one too
// large for an integer gives the upper bound.
qint64 flooredShare(double extent, double share, qint64 lower, qint64 upper) {
    const double m = std::floor(share * extent);
    if (!(m >= static_cast<double>(lower)))
        return lower;
    if (m >= static_cast<double>(upper))
        return upper;
    return static_cast<qint64>(m);
}

} // namespace

QString shelfEdgeNameForPosition(const QString& edgeMode, const QString& savedEdge,
                                 std::optional<DockPosition> position) {
    if (edgeMode != QLatin1String("Automatic"))
        return savedEdge;
    // Asked only without a position: the Dock's answer may record the edge.
    switch (position ? *position : DockPositionProvider::instance().dockPosition()) {
    case DockPosition::left:
        return QStringLiteral("Left");
    case DockPosition::right:
        return QStringLiteral("Right");
    case DockPosition::bottom:
    case DockPosition::unknown:
        break;
    }
    return QStringLiteral("Bottom");
}

QString shelfEdgeName(const QString& edgeMode, const QString& savedEdge,
                      std::optional<DockPosition> position) {
    const QString edge = shelfEdgeNameForPosition(edgeMode, savedEdge, position);
    setCurrentShelfEdgeName(edge);
    return edge;
}

QString currentShelfEdgeName() {
    return currentShelfEdgeNameStorage();
}

void setCurrentShelfEdgeName(const QString& edge) {
    currentShelfEdgeNameStorage() = edge;
}

DockPosition dockEdgeFromPreference(const QString& lastPlacedDockEdge) {
    const DockPosition position = DockPositionProvider::instance().dockPosition();
    if (position != DockPosition::unknown)
        return position;
    const QString last = lastPlacedDockEdge.toLower();
    if (last == QLatin1String("left"))
        return DockPosition::left;
    if (last == QLatin1String("right"))
        return DockPosition::right;
    return DockPosition::bottom;
}

bool isSideShelfEdge(const QString& edge) {
    return edge == QLatin1String("Left") || edge == QLatin1String("Right");
}

bool isSideShelfEdge(const std::optional<QString>& edge) {
    return edge && isSideShelfEdge(*edge);
}

QString shelfPositionModeName(const QString& mode) {
    return mode.toLower() == QLatin1String("manual") ? QStringLiteral("manual") : QStringLiteral("automatic");
}

qint64 maximumSideShelfWidth(const std::optional<QSizeF>& screen, const std::optional<QString>& edge) {
    if (!screen || !isSideShelfEdge(edge))
        return maximumSideShelfWidthLimit;
    return flooredShare(screen->width(), shelfThicknessScreenShare, minimumShelfThickness,
                        maximumSideShelfWidthLimit);
}

qint64 maximumBottomShelfHeight(const std::optional<QSizeF>& screen, const std::optional<QString>& edge) {
    if (!screen || !edge || isSideShelfEdge(edge))
        return maximumBottomShelfHeightLimit;
    return flooredShare(screen->height(), shelfThicknessScreenShare, minimumShelfThickness,
                        maximumBottomShelfHeightLimit);
}

qint64 clampedSideShelfWidth(qint64 width, const std::optional<QSizeF>& screen,
                             const std::optional<QString>& edge) {
    return std::max(minimumShelfThickness, std::min(width, maximumSideShelfWidth(screen, edge)));
}

qint64 clampedBottomShelfHeight(qint64 height, const std::optional<QSizeF>& screen,
                                const std::optional<QString>& edge) {
    return std::max(minimumShelfThickness, std::min(height, maximumBottomShelfHeight(screen, edge)));
}

qint64 maximumShelfEdgeOffset(const std::optional<double>& fallbackSize, const std::optional<QSizeF>& screen,
                              const std::optional<QString>& edge) {
    if (screen && edge) {
        const double across = isSideShelfEdge(edge) ? screen->width() : screen->height();
        return flooredShare(across, shelfOffsetScreenShare, 0, maximumShelfOffsetLimit);
    }
    if (fallbackSize && std::isfinite(*fallbackSize))
        return flooredShare(*fallbackSize, shelfOffsetScreenShare, 0, maximumShelfOffsetLimit);
    return maximumShelfOffsetLimit;
}

qint64 minimumShelfEdgeOffset(const std::optional<QString>&) {
    return minimumShelfEdgeOffsetValue;
}

qint64 clampedShelfEdgeOffset(qint64 offset, const std::optional<double>& fallbackSize,
                              const std::optional<QSizeF>& screen, const std::optional<QString>& edge) {
    return std::max(minimumShelfEdgeOffset(edge),
                    std::min(offset, maximumShelfEdgeOffset(fallbackSize, screen, edge)));
}

qint64 maximumShelfAlongEdgeShift(const std::optional<QSizeF>& screen, const std::optional<QString>& edge) {
    if (!screen || !edge)
        return maximumShelfOffsetLimit;
    const double along = isSideShelfEdge(edge) ? screen->height() : screen->width();
    return flooredShare(along, shelfOffsetScreenShare, 0, maximumShelfOffsetLimit);
}

qint64 clampedShelfAlongEdgeShift(qint64 shift, const std::optional<QSizeF>& screen,
                                  const std::optional<QString>& edge) {
    return std::max(minimumShelfAlongEdgeShift, std::min(shift, maximumShelfAlongEdgeShift(screen, edge)));
}

} // namespace kestrup
