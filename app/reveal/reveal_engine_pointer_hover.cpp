// The hover timer of hide mode: one pending dwell at the shelf edge, kept,
// pushed back or cancelled by the pointer and tested once more when it
// fires; and the two entry points that begin a reveal and a hide.

#include "app/dock/dock_utilities.h"
#include "app/dock/shelf_placement_queries.h"
#include "app/foundation/geometry.h"
#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

#include <QGuiApplication>

#include <cmath>

namespace kestrup {

namespace {

// How far `p` lies from the `edge` side of `frame`.
double edgeDepth(const QRectF& frame, const QString& edge, const QPointF& p) {
    if (edge == QLatin1String("Left"))
        return p.x() - frame.left();
    if (edge == QLatin1String("Right"))
        return frame.right() - p.x();
    return p.y() - frame.top();
}

bool isWithinThreshold(const QRectF& frame, const QString& edge, double threshold, const QPointF& p) {
    return rectContains(frame, p) && edgeDepth(frame, edge, p) <= threshold;
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void RevealEngine::requestShowKestrup(const RevealShowRequest& request) {
    if (m_pointerSeams.m_showKestrup)
        m_pointerSeams.m_showKestrup(request);
}

void RevealEngine::requestHideKestrupWindows(bool force, std::optional<double> speed) {
    if (m_pointerSeams.m_hideKestrupWindows)
        m_pointerSeams.m_hideKestrupWindows(force, speed);
}

bool RevealEngine::isShelfMenuOrPopoverOpen() const {
    return m_pointerSeams.m_isShelfMenuOrPopoverOpen && m_pointerSeams.m_isShelfMenuOrPopoverOpen();
}

bool RevealEngine::filesShelfHasStoredItems() const {
    if (m_pointerSeams.m_filesShelfHasStoredItems)
        return m_pointerSeams.m_filesShelfHasStoredItems();
    return shouldKeepFilesShelfVisibleForItems();
}

std::optional<double> RevealEngine::hoverTimerFireDate() const {
    if (!isHoverTimerPending())
        return std::nullopt;
    return m_hoverTimerFireDate;
}

void RevealEngine::cancelHoverTimer() {
    m_hoverTimer.cancel();
    m_hoverTimer = {};
    m_hoverTimerId = 0;
    m_dockRevealDwell.reset();
    m_independentRevealDwell.reset();
    m_fullscreenRevealDwell.reset();
}

void RevealEngine::moveHoverTimerFireDate(double secondsFromNow) {
    if (!isHoverTimerPending())
        return;
    const double interval = std::isfinite(secondsFromNow) ? std::max(secondsFromNow, 0.0) : 0.0;
    // The same timer, due later: its identity stays, only the work item is
    // made anew.
    m_hoverTimer.cancel();
    m_hoverTimerFireDate = uptime() + interval;
    const quint64 id = m_hoverTimerId;
    m_hoverTimer = dispatch::runAfter(interval, [alive = std::weak_ptr<bool>(m_pointerAlive), this, id] {
        if (alive.lock())
            fireHoverTimer(id);
    });
}

void RevealEngine::armHoverTimer(const Screen& screen, const QString& edge, const QString& source,
                                 double requestedDelay, double revealThreshold, double speed,
                                 bool dockMatched, std::optional<double> independentTolerance,
                                 std::optional<std::pair<QPointF, double>> arrival,
                                 std::optional<KestrupFullscreenEdgeDwell> fullscreenDwell) {
    if (isHoverTimerPending()) {
        logRevealDebugEvent(revealtrace::hoverTimerKeepExisting, [&] {
            return revealtrace::hoverTimerKeepExistingDetails(source, requestedDelay);
        });
        return;
    }
    const double delay = std::isfinite(requestedDelay) && requestedDelay > 0 ? requestedDelay : 0.0;
    logRevealDebugEvent(revealtrace::hoverTimerArm, [&] {
        return revealtrace::hoverTimerArmDetails(
            source, delay, speed, edge, revealThreshold,
            fullscreenDwell ? std::optional<double>(fullscreenDwell->m_maximumEventGap) : std::nullopt,
            fullscreenDwell ? std::optional<double>(fullscreenDwell->m_maximumAngle) : std::nullopt);
    });
    m_hoverRevealRegion = RevealHoverRegion{screen.m_frame, edge, revealThreshold};
    m_fullscreenRevealDwell = fullscreenDwell;
    const QPointF pointer = pointerLocation().value_or(QPointF());
    if (dockMatched && !fullscreenDwell)
        m_dockRevealDwell = RevealDockDwell{pointer, delay};
    else
        m_dockRevealDwell.reset();
    if (dockMatched || !independentTolerance) {
        m_independentRevealDwell.reset();
    } else {
        const double tolerance =
            std::isfinite(*independentTolerance) ? std::max(*independentTolerance, 0.5) : 1.5;
        m_independentRevealDwell = RevealIndependentDwell{pointer, delay, tolerance};
    }

    double interval = delay;
    const double now = uptime();
    if (fullscreenDwell) {
        const double started = fullscreenDwell->m_startedAt;
        if (std::isfinite(started) && std::isfinite(now) && started <= now)
            interval = std::max(0.0, delay - (now - started));
    } else if (dockMatched && arrival) {
        // The pointer came to rest at the edge a moment ago: the time it has
        // already waited there counts.
        const QPointF d = pointer - arrival->first;
        const double at = arrival->second;
        if (std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2 && std::isfinite(at) && std::isfinite(now) &&
            at <= now)
            interval = std::max(0.0, delay - (now - at));
    }

    m_hoverTimerCapture = RevealHoverTimerCapture{
        screenDisplayName(screen), screen.m_frame, edge, revealThreshold, screen, dockMatched, source, speed};
    m_hoverTimerId = ++m_lastHoverTimerId;
    const quint64 id = m_hoverTimerId;
    m_hoverTimerFireDate = now + interval;
    m_hoverTimer = dispatch::runAfter(interval, [alive = std::weak_ptr<bool>(m_pointerAlive), this, id] {
        if (alive.lock())
            fireHoverTimer(id);
    });
}

void RevealEngine::fireHoverTimer(quint64 id) {
    if (id == 0 || id != m_hoverTimerId)
        return;
    const double now = uptime();
    const std::optional<KestrupFullscreenEdgeDwell> dwell = m_fullscreenRevealDwell;
    const RevealHoverTimerCapture captured = m_hoverTimerCapture;
    cancelHoverTimer();

    const std::optional<QPointF> pointer = pointerLocation();
    if (!pointer)
        return;
    const RevealModuleValues& values = revealModuleValues();
    if (!values.m_isKestrupHidden || !hideModeDecisionForInteraction(true) || isShelfMouseResizeActive() ||
        isShelfMenuOrPopoverOpen() || values.m_isDragging)
        return;
    const SettingValues& settings = settingValues();
    if (settings.enableReverseHideModePref.get() && !isFullScreenStateRelevant())
        return;
    const std::optional<Screen> screen = hideModeTriggerScreen(std::nullopt, *pointer);
    if (!screen || screenDisplayName(screen) != captured.m_screenName ||
        screen->m_frame != captured.m_screenFrame)
        return;
    if (resolveEdgeForDock() != captured.m_edge)
        return;
    if (!isWithinThreshold(captured.m_screenFrame, captured.m_edge, captured.m_threshold, *pointer))
        return;
    if (dwell) {
        const double gap = dwell->m_maximumEventGap;
        const double age = now - dwell->m_lastEventAt;
        if (std::isfinite(now) && dwell->m_lastEventAt <= now && age <= gap) {
            const std::optional<QPointF> again = pointerLocation();
            if (!isDockDelayEligible(*screen, captured.m_edge) ||
                !hasConfirmedFullScreenAppOnScreen(*screen) || !again ||
                !isWithinThreshold(captured.m_screenFrame, captured.m_edge, captured.m_threshold, *again))
                return;
        } else {
            logRevealDebugEvent(revealtrace::hoverTimerRejectStoppedFullscreenMotion, [&] {
                return revealtrace::hoverTimerRejectStoppedFullscreenMotionDetails(age, gap);
            });
            return;
        }
    } else if (captured.m_dockMatched && settings.requirePointerStillnessForHiddenEdgeRevealPref.get() &&
               settings.useDockRevealDelayForHiddenEdgeRevealPref.get() && isFullScreenStateRelevant() &&
               hasConfirmedFullScreenAppOnScreen(*screen)) {
        return;
    }
    logRevealDebugEvent(revealtrace::hoverTimerFire, [&] {
        return revealtrace::hoverTimerFireDetails(captured.m_source, captured.m_speed);
    });
    m_isHoveringInBottomArea = true;
    handleMouseEnteredBottom(QStringLiteral("hover timer - post this...") + captured.m_source,
                             captured.m_speed);
    m_isHoveringLongEnough = true;
}

void RevealEngine::keepHoverTimerForPointer(const QPointF& location, qint64 subtype, bool synthetic) {
    if (isHoverTimerPending() && m_hoverRevealRegion &&
        !isWithinThreshold(m_hoverRevealRegion->m_frame, m_hoverRevealRegion->m_edge,
                           m_hoverRevealRegion->m_threshold, location)) {
        cancelHoverTimer();
        return;
    }
    if (synthetic || !isHoverTimerPending())
        return;
    if (m_dockRevealDwell) {
        // A tablet pen trembles more than a mouse at rest.
        const double r = subtype > 0 ? 5 : 2;
        const QPointF d = location - m_dockRevealDwell->m_entry;
        if (std::abs(d.x()) > r || std::abs(d.y()) > r)
            moveHoverTimerFireDate(m_dockRevealDwell->m_delay);
    } else if (m_independentRevealDwell) {
        const QPointF d = location - m_independentRevealDwell->m_entry;
        const double tolerance = m_independentRevealDwell->m_tolerance;
        if (std::abs(d.x()) > tolerance || std::abs(d.y()) > tolerance) {
            m_independentRevealDwell->m_entry = location;
            moveHoverTimerFireDate(m_independentRevealDwell->m_delay);
        }
    }
}

void RevealEngine::feedFullscreenDwell(const QPointF& location, double timestamp, qint64 subtype,
                                       const QPointF& delta) {
    m_latestFullscreenPointerSample = RevealPointerSample{location, timestamp, subtype};
    if (!m_fullscreenRevealDwell || !isHoverTimerPending())
        return;
    KestrupFullscreenEdgeDwell dwell = *m_fullscreenRevealDwell;
    if (dwell.recordMotion(timestamp, delta.x(), delta.y())) {
        double delay = dwell.m_delay;
        const double now = uptime();
        if (std::isfinite(timestamp) && std::isfinite(now) && timestamp <= now)
            delay = std::max(0.0, delay - (now - timestamp));
        moveHoverTimerFireDate(delay);
    }
    m_fullscreenRevealDwell = dwell;
}

void RevealEngine::resetHoverTimer(const QString& caller, std::optional<double> speed) {
    const bool wasPending = isHoverTimerPending();
    cancelHoverTimer();
    if (wasPending) {
        logRevealDebugEvent(revealtrace::hoverTimerReset, [&] {
            return revealtrace::hoverTimerResetDetails(caller, m_isHoveringInBottomArea);
        });
    }
    m_isHoveringInBottomArea = false;
    handleMouseExitedBottom(caller, speed);
}

void RevealEngine::handleMouseEnteredBottom(const QString& caller, double speed) {
    const RevealModuleValues& values = revealModuleValues();
    if (values.m_unhidingInProgress)
        return;
    logRevealDebugEvent(revealtrace::revealBegin, [&] {
        return revealtrace::revealBeginDetails(
            caller, speed, values.m_isKestrupHidden, m_isHoveringInBottomArea,
            hotAreaDebugDescription(pointerLocation().value_or(QPointF())));
    });
    logMessage(QStringLiteral("------Popped------source: ") + caller);
    logMessage(QStringLiteral("DockUtilities.shared.isDockHidingEnabled():") +
               boolText(dock().isAutoHideEnabled()) + QStringLiteral(" OR fullScreenWindowFound: ") +
               boolText(values.m_fullScreenWindowFound) + QStringLiteral(" OR enableKestrupHideMode: ") +
               boolText(settingValues().enableKestrupHideModePref.get()));
    const bool option = pointerMonitors().keyboardModifiers().testFlag(Qt::AltModifier);
    m_isOptionKeyPressedAtReveal = option;
    if (!shouldKeepShelvesHidden(true))
        return;
    if (option) {
        logMessage(QStringLiteral("Option key is pressed; not triggering show kestrup windows..."));
        logRevealDebugEvent(revealtrace::revealBlocked,
                            [&] { return revealtrace::revealBlockedDetails(caller); });
        return;
    }
    requestShowKestrup(
        {false, true, true, false, QStringLiteral("handleMouseEnteredBottom 2"), speed, false});
}

void RevealEngine::handleMouseExitedBottom(const QString& caller, std::optional<double> speed) {
    const RevealModuleValues& values = revealModuleValues();
    if (values.m_unhidingInProgress)
        return;
    if (!values.m_isKestrupHidden &&
        (!settingValues().enableReverseHideModePref.get() || isFullScreenStateRelevant())) {
        const QString edge = resolveEdgeForDock();
        const std::optional<QPointF> pointer = pointerLocation();
        if (pointer && isPointerInsideVisibleShelf(edge, *pointer, 12))
            return;
    }
    logRevealDebugEvent(revealtrace::hideBegin, [&] {
        return revealtrace::hideBeginDetails(caller, values.m_isKestrupHidden, m_isHoveringInBottomArea,
                                             speed);
    });
    if (shouldKeepShelvesHidden(true)) {
        if (filesShelfHasStoredItems()) {
            if (m_pointerSeams.m_applyFilesShelfKeepVisibleOverride)
                m_pointerSeams.m_applyFilesShelfKeepVisibleOverride();
        } else {
            requestHideKestrupWindows(false, speed);
        }
    }
    m_isOptionKeyPressedAtReveal = false;
}

bool RevealEngine::isPointerInsideVisibleShelf(const QString& edge, const QPointF& location,
                                               double margin) const {
    const double m = std::isfinite(margin) && margin > 0 ? margin : 0;
    for (const RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (!host || !host->window() || !host->isWindowVisible())
            continue;
        QRectF frame = host->windowFrame();
        if (!(frame.width() > 0 && frame.height() > 0))
            continue;
        if (m > 0) {
            if (const std::optional<Screen> screen = host->windowScreen()) {
                // Widened toward the inside of the screen, where the pointer
                // leaves the shelf.
                if (edge == QLatin1String("Left")) {
                    frame.setWidth(frame.width() + m);
                } else if (edge == QLatin1String("Right")) {
                    frame.setLeft(frame.left() - m);
                } else {
                    frame.setHeight(frame.height() + m);
                }
                frame = frame.intersected(screen->m_frame);
            }
        }
        if (rectContains(frame, location))
            return true;
    }
    return false;
}

bool RevealEngine::hasConfirmedFullScreenAppOnScreen(const Screen& screen) {
    if (!isFullScreenStateRelevant())
        return false;
    if (m_latestFullscreenPointerSample && m_latestFullscreenPointerSample->m_subtype > 0)
        return false;
    return m_pointerSeams.m_confirmedFullScreenAppOnScreen &&
           m_pointerSeams.m_confirmedFullScreenAppOnScreen(screen);
}

} // namespace kestrup
