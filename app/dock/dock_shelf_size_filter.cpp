#include "app/dock/dock_shelf_size_filter.h"

#include "app/dock/dock_utilities.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/log.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// The thickness a Dock on an edge of `extent` points can plausibly have.
double thicknessLimit(double factor, double extent) {
    return std::clamp(factor * extent, 96.0, 220.0);
}

// Whether `along` (the size across the edge it should not span) spans too
// much of `extent`, given the other side `across` and the thickness limit.
bool looksCrosswise(double along, double across, double extent, double limit) {
    return along > std::max(0.5 * extent, limit) ||
           (along > std::max(0.45 * extent, 1.5 * limit) && across <= limit);
}

} // namespace

bool DockShelfSizeFilter::sameIdentity(const DockGeometrySnapshot& a, std::optional<quint32> aDisplay,
                                       const DockGeometrySnapshot& b, std::optional<quint32> bDisplay) {
    return a.m_processIdentifier == b.m_processIdentifier && a.m_orientation == b.m_orientation &&
           a.m_autoHide == b.m_autoHide && a.m_tileSize == b.m_tileSize && a.m_itemCount == b.m_itemCount &&
           a.m_showsRecentApplications == b.m_showsRecentApplications && aDisplay == bDisplay;
}

std::optional<QSizeF> DockShelfSizeFilter::settledDockSize(const DockGeometrySnapshot& snapshot,
                                                           std::optional<quint32> displayID,
                                                           const QSizeF& frameSize, bool hovering,
                                                           bool interactiveResizeActive, double now) {
    if (!(frameSize.width() > 0) || !(frameSize.height() > 0))
        return std::nullopt;
    if (m_identity && !sameIdentity(*m_identity, m_displayID, snapshot, displayID)) {
        m_settledSize.reset();
        m_firstSampleAt = now;
    }
    m_identity = snapshot;
    m_displayID = displayID;
    if (!m_firstSampleAt)
        m_firstSampleAt = now;

    // Without magnification the frame only changes for good, and during a
    // resize the shelves should follow the divider live.
    if (!snapshot.m_magnification || interactiveResizeActive) {
        m_settledSize = frameSize;
        m_lastHoverAt.reset();
        return frameSize;
    }
    if (hovering) {
        m_lastHoverAt = now;
        return m_settledSize;
    }
    double quiet = 0;
    if (m_lastHoverAt) {
        quiet = now - std::max(*m_firstSampleAt, *m_lastHoverAt);
    } else {
        quiet = now - *m_firstSampleAt;
        if (quiet < 0)
            quiet = now;
    }
    if (quiet >= kQuietInterval) {
        m_settledSize = frameSize;
        return frameSize;
    }
    return m_settledSize;
}

QSizeF DockShelfSizeFilter::validatedDockSize(const Screen& screen, DockPosition position,
                                              const QString& context, const QSizeF& size) {
    const double width = size.width();
    const double height = size.height();
    const QString tail = QStringLiteral(" screen:") + screenDebugDescription(screen) +
                         QStringLiteral(" position:") + dockPositionName(position);
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) {
        logMessage(QStringLiteral("Warning: Ignoring invalid Dock size for ") + context +
                       QStringLiteral(": ") + dockSizeDescription(size) + QStringLiteral(" on ") +
                       screenDebugDescription(screen) + QStringLiteral(" position:") +
                       dockPositionName(position),
                   LogMessageType::warning);
        return QSizeF(0, 0);
    }
    const QRectF& frame = screen.m_frame;
    switch (position) {
    case DockPosition::unknown:
        return size;
    case DockPosition::left:
    case DockPosition::right: {
        const double limit = thicknessLimit(0.28, frame.width());
        if (looksCrosswise(width, height, frame.width(), limit)) {
            logMessage(
                QStringLiteral(
                    "Warning: Ignoring horizontal-looking Dock size while placing vertical shelf for ") +
                    context + QStringLiteral(": size:") + dockSizeDescription(size) + tail,
                LogMessageType::warning);
            return QSizeF(0, 0);
        }
        return size;
    }
    case DockPosition::bottom: {
        const double limit = thicknessLimit(0.22, frame.height());
        if (looksCrosswise(height, width, frame.height(), limit)) {
            logMessage(QStringLiteral(
                           "Warning: Ignoring vertical-looking Dock size while placing bottom shelf for ") +
                           context + QStringLiteral(": size:") + dockSizeDescription(size) + tail,
                       LogMessageType::warning);
            return QSizeF(0, 0);
        }
        return size;
    }
    }
    return size;
}

} // namespace kestrup
