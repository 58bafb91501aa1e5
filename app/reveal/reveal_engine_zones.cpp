// The rectangles along the shelves' edge that the pointer is measured
// against, the reverse-hide contact tracking, whether the shelves copy the
// Dock's reveal timing, the mouse-resize test, the hot-area trace text and
// the pointer-handling statistics.

#include "app/dock/dock_utilities.h"
#include "app/dock/shelf_placement_queries.h"
#include "app/foundation/geometry.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "app/reveal/reveal_edge_geometry.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

#include <cmath>

namespace kestrup {

namespace {

bool dockMatchesEdge(DockPosition position, const QString& edge) {
    switch (position) {
    case DockPosition::left:
        return edge == QLatin1String("Left");
    case DockPosition::right:
        return edge == QLatin1String("Right");
    case DockPosition::bottom:
        return !isSideShelfEdge(edge);
    case DockPosition::unknown:
        break;
    }
    return false;
}

} // namespace

DockPosition RevealEngine::geometryDockPosition() const {
    const RevealModuleValues& values = revealModuleValues();
    if (values.m_currentDockPosition != DockPosition::unknown)
        return values.m_currentDockPosition;
    const QString orientation = values.m_lastDockOrientation.toLower();
    if (orientation == QLatin1String("left"))
        return DockPosition::left;
    if (orientation == QLatin1String("right"))
        return DockPosition::right;
    return DockPosition::bottom;
}

QRectF RevealEngine::hideModeHotArea(const Screen& screen, const QString& edge) {
    return hideModeHotAreaRect(screen.m_frame, revealEdgeFromName(edge),
                               settingValues().kestrupHideModeHotAreaThicknessPref.get(),
                               effectiveHiddenModeDetectThreshold(false));
}

QRectF RevealEngine::hideModeWakeZone(const Screen& screen, const QString& edge) {
    return hideModeWakeZoneRect(screen.m_frame, revealEdgeFromName(edge),
                                effectiveHiddenModeDetectThreshold(false));
}

QRectF RevealEngine::hiddenEdgeApproachZone(const Screen& screen, const QString& edge) {
    return hiddenEdgeApproachZoneRect(screen.m_frame, revealEdgeFromName(edge),
                                      effectiveHiddenModeDetectThreshold(false));
}

QList<QRectF> RevealEngine::visibleShelfFramesOnEdge(const Screen& screen, const QString& edge) const {
    const QRectF f = screen.m_frame;
    const RevealEdge side = revealEdgeFromName(edge);
    QList<QRectF> frames;
    for (const RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (!host || !host->window() || !host->isWindowVisible())
            continue;
        const QRectF w = host->windowFrame();
        if (!(w.width() > 0 && w.height() > 0) || !w.intersects(f))
            continue;
        if (side == RevealEdge::left && !(w.center().x() <= f.center().x()))
            continue;
        if (side == RevealEdge::right && !(w.center().x() >= f.center().x()))
            continue;
        frames.append(w);
    }
    return frames;
}

QList<QRectF> RevealEngine::reverseHideEdgeContactRects(const Screen& screen, DockPosition position,
                                                        const QString& edge) const {
    const double contact = clampedContactThickness(settingValues().reverseHideEdgeContactThicknessPref.get());
    const bool combined = settingValues().revealKestrupWithDockPref.get() && dockMatchesEdge(position, edge);
    return reverseHideContactRects(screen.m_frame, revealEdgeFromName(edge), contact,
                                   visibleShelfFramesOnEdge(screen, edge), combined);
}

QRectF RevealEngine::reverseHideEdgeContactUnion(const Screen& screen, DockPosition position,
                                                 const QString& edge) const {
    const QList<QRectF> rects = reverseHideEdgeContactRects(screen, position, edge);
    if (rects.isEmpty())
        return QRectF();
    QRectF united = rects.first();
    for (const QRectF& rect : rects)
        united = united.united(rect);
    return united;
}

void RevealEngine::trackReverseHideInnerEdgeCrossing(const QPointF& pointer) {
    const RevealModuleValues& values = revealModuleValues();
    if (settingValues().enableReverseHideModePref.get() && !values.m_isKestrupHidden &&
        !values.m_isDragging && !m_pendingReverseHideEdgeContactCrossed) {
        const std::optional<Screen> screen = triggerScreenForPoint(pointer);
        if (screen && rectContains(screen->m_frame, pointer)) {
            const QString edge = resolvedShelfEdge();
            const QRectF area = reverseHideEdgeContactUnion(*screen, geometryDockPosition(), edge);
            if (isInnerEdgeCrossing(m_lastHideModePointerEventLocation, pointer, edge, area)) {
                m_pendingReverseHideEdgeContactCrossed = true;
                m_pendingReverseHideEdgeContactSource = isSideShelfEdge(edge)
                                                            ? QStringLiteral("vertical inner edge path")
                                                            : QStringLiteral("bottom inner edge path");
                m_pendingReverseHideEdgeContactDebugRect = traceRect(area);
                m_pendingReverseHideEdgeContactLocation = pointer;
            }
        }
    }
    m_lastHideModePointerEventLocation = pointer;
}

bool RevealEngine::isDockDelayEligible(const Screen& screen, const QString& edge) {
    SettingValues& settings = settingValues();
    if (!settings.revealKestrupWithDockPref.get())
        return false;
    if (!dockMatchesEdge(dock().dockPosition(), edge))
        return false;
    const bool followsDock = settings.followDockAutoHideForKestrupPref.get() &&
                             m_cachedSystemDockAutoHideEnabled && m_cachedDockReplacementAppNames.isEmpty();
    if (!followsDock &&
        (fullScreenAppNames().isEmpty() || revealModuleValues().m_fullScreenWindowFoundFromYCheck))
        return false;
    return screenDisplayName(screen) == screenDisplayName(dockScreenForInteraction(screen, false));
}

std::optional<double> RevealEngine::dockRevealAnimationDuration() {
    if (revealModuleValues().m_isDragging)
        return std::nullopt;
    if (settingValues().enableReverseHideModePref.get() && !isFullScreenStateRelevant())
        return std::nullopt;
    const std::optional<QPointF> pointer = pointerLocation();
    const std::optional<Screen> screen = hideModeTriggerScreen(std::nullopt, pointer.value_or(QPointF()));
    if (!screen)
        return std::nullopt;
    const QString edge = resolveEdgeForDock();
    if (!isDockDelayEligible(*screen, edge))
        return std::nullopt;
    return dockAutoHideAnimationDuration(dock().tileSize(), dock().autoHideTimeModifier());
}

double RevealEngine::hiddenEdgeRevealDelay(bool useDockDelay) {
    if (useDockDelay && settingValues().useDockRevealDelayForHiddenEdgeRevealPref.get()) {
        const double delay = dock().autoHideDelay();
        m_currentAutoHideDelay = delay;
        if (delay == DockUtilities::kNoDockValue || !std::isfinite(delay))
            return 0.15;
        return std::max(delay, 0.0);
    }
    return std::max(m_hoverDurationThreshold, 0.0);
}

bool RevealEngine::isShelfMouseResizeActive() const {
    const double now = uptime();
    for (const RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (!host)
            continue;
        // The suppression deadline is uptime, so a clock change cannot
        // stretch or cut it.
        if (host->isMouseResizeActive() || now < host->mouseResizeHideSuppressionUntil())
            return true;
    }
    return false;
}

QString RevealEngine::windowTraceDescription(const RevealShelfHost* host) const {
    if (!host || !host->window())
        return kestrup::windowTraceDescription(false, {}, false);
    return kestrup::windowTraceDescription(true, host->windowFrame(), host->isWindowVisible());
}

QString RevealEngine::hotAreaDebugDescription(const QPointF& p) {
    std::optional<Screen> screen;
    for (const Screen& candidate : Screens::shared().screens()) {
        if (rectContains(candidate.m_frame, p)) {
            screen = candidate;
            break;
        }
    }
    for (const RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (!screen && host && host->window())
            screen = host->windowScreen();
    }
    if (!screen)
        screen = Screens::shared().mainScreen();
    if (!screen)
        return QStringLiteral("screen:nil pointer:") + tracePoint(p);
    const QString edge = resolveEdgeForDock();
    const DockPosition position = dock().dockPosition();
    const double threshold = effectiveHiddenModeDetectThreshold(revealModuleValues().m_isDragging);
    const QRectF f = screen->m_frame;
    const QPointF local = p - f.topLeft();
    const RevealEdge side = revealEdgeFromName(edge);
    const double edgeDistance = side == RevealEdge::left    ? local.x()
                                : side == RevealEdge::right ? f.width() - local.x()
                                                            : local.y();
    const QRectF hot = hideModeHotArea(*screen, edge);
    const QRectF wake = hideModeWakeZone(*screen, edge);
    const bool eligible = isDockDelayEligible(*screen, edge);
    const bool relevant = isFullScreenStateRelevant();
    // The wake zone counts both of its sides as inside.
    const bool insideWake = rectContains(f, p) && wake.left() <= p.x() && p.x() <= wake.right() &&
                            wake.top() <= p.y() && p.y() <= wake.bottom();
    const bool insideHot = rectContains(hot, p);
    return QStringLiteral("screen:") + screenDisplayName(screen) + QStringLiteral(" edge:") + edge +
           QStringLiteral(" dockPosition:") + dockPositionName(position) + QStringLiteral(" mouseLocal:") +
           tracePoint(local) + QStringLiteral(" mouseGlobal:") + tracePoint(p) +
           QStringLiteral(" edgeDistance:") + traceFixed2(edgeDistance) + QStringLiteral(" threshold:") +
           traceFixed2(threshold) + QStringLiteral(" delta:") + traceFixed2(threshold - edgeDistance) +
           QStringLiteral(" insideWake:") + traceBool(insideWake) + QStringLiteral(" insideHot:") +
           traceBool(insideHot) + QStringLiteral(" dockDelayEligible:") + traceBool(eligible) +
           QStringLiteral(" fullScreenRelevant:") + traceBool(relevant) + QStringLiteral(" files:") +
           windowTraceDescription(m_ports.m_filesHost) + QStringLiteral(" screenshots:") +
           windowTraceDescription(m_ports.m_screenshotsHost);
}

void RevealEngine::recordHideModePointerPerf(bool skippedBeforeDecision, bool skippedAfterDecision,
                                             bool heavy, std::optional<double> checkDuration,
                                             double processDuration) {
    if (!debugModeEnabled.load(std::memory_order_relaxed))
        return;
    HideModePointerPerfCounters& c = m_hideModePointerPerfCounters;
    ++c.m_totalEvents;
    c.m_skippedBeforeDecision += skippedBeforeDecision ? 1 : 0;
    c.m_skippedAfterDecision += skippedAfterDecision ? 1 : 0;
    c.m_heavyEvents += heavy ? 1 : 0;
    c.m_totalProcessDuration += processDuration;
    c.m_maxProcessDuration = std::max(c.m_maxProcessDuration, processDuration);
    if (checkDuration) {
        ++c.m_checkMousePositionCalls;
        c.m_totalCheckDuration += *checkDuration;
        c.m_maxCheckDuration = std::max(c.m_maxCheckDuration, *checkDuration);
    }
    const double now = uptime();
    if (m_hideModePointerPerfLastLogAt == 0)
        m_hideModePointerPerfLastLogAt = now;
    const double elapsed = now - m_hideModePointerPerfLastLogAt;
    if (elapsed < hideModePointerPerfLogInterval)
        return;
    const double average =
        c.m_totalEvents > 0 ? c.m_totalProcessDuration / double(c.m_totalEvents) * 1000 : 0;
    const double averageCheck = c.m_checkMousePositionCalls > 0
                                    ? c.m_totalCheckDuration / double(c.m_checkMousePositionCalls) * 1000
                                    : 0;
    logMessage(QStringLiteral("HIDEMODE_PERF | interval:") + QString::number(elapsed, 'f', 1) +
                   QStringLiteral("s events:") + QString::number(c.m_totalEvents) +
                   QStringLiteral(" skipBefore:") + QString::number(c.m_skippedBeforeDecision) +
                   QStringLiteral(" skipAfter:") + QString::number(c.m_skippedAfterDecision) +
                   QStringLiteral(" heavy:") + QString::number(c.m_heavyEvents) +
                   QStringLiteral(" checkCalls:") + QString::number(c.m_checkMousePositionCalls) +
                   QStringLiteral(" avgProcessMs:") + traceFixed3(average) +
                   QStringLiteral(" maxProcessMs:") + traceFixed3(c.m_maxProcessDuration * 1000) +
                   QStringLiteral(" avgCheckMs:") + traceFixed3(averageCheck) +
                   QStringLiteral(" maxCheckMs:") + traceFixed3(c.m_maxCheckDuration * 1000),
               LogMessageType::debug);
    c = HideModePointerPerfCounters();
    m_hideModePointerPerfLastLogAt = now;
}

} // namespace kestrup
