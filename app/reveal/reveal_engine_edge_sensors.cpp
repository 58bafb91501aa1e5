// The reverse-hide edge sensors: invisible windows on the contact rectangles
// of the shelves' edge while the shelves are shown in reverse-hide mode. The
// pointer entering one hides the shelves at once; after the pointer state
// machine has brought them back, the pointer must leave a sensor before the
// next entry counts.

#include "app/dock/dock_utilities.h"
#include "app/foundation/geometry.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

bool seamFlag(const std::function<bool()>& flag) {
    return flag && flag();
}

// Nothing holds the shelves: hide mode governs the pointer, the shelves are
// shown in reverse-hide mode, and no drag, resize, menu or popover is under way.
bool edgeSensorsApply(RevealEngine& engine) {
    return engine.hideModeDecisionForInteraction(false) && engine.isReverseHideVisibleModeActive(false) &&
           !revealModuleValues().m_isDragging && !engine.isShelfMouseResizeActive() &&
           !engine.isShelfMenuOrPopoverOpen() &&
           !seamFlag(engine.m_pointerSeams.m_isFilesMultiSelectionPopoverShown) &&
           !seamFlag(engine.m_pointerSeams.m_isScreenshotsMultiSelectionPopoverShown);
}

QList<QRectF> cutToScreen(const QList<QRectF>& rects, const QRectF& screen) {
    QList<QRectF> cut;
    for (const QRectF& rect : rects) {
        const QRectF part = rect.intersected(screen);
        if (part.width() > 0 && part.height() > 0)
            cut.append(part);
    }
    return cut;
}

bool anyContains(const QList<QRectF>& rects, const QPointF& point) {
    return std::any_of(rects.cbegin(), rects.cend(),
                       [&](const QRectF& rect) { return rectContains(rect, point); });
}

} // namespace

void RevealEngine::updateReverseHideEdgeSensors(const QString& reason) {
    if (!edgeSensorsApply(*this)) {
        removeReverseHideEdgeSensors(reason);
        return;
    }
    const std::optional<QPointF> pointer = pointerLocation();
    const std::optional<Screen> screen = hideModeTriggerScreen(std::nullopt, pointer.value_or(QPointF()));
    if (!screen) {
        removeReverseHideEdgeSensors(reason);
        return;
    }
    removeHideModeHotAreaMonitors();
    const QString edge = resolveEdgeForDock();
    const QList<QRectF> rects =
        cutToScreen(reverseHideEdgeContactRects(*screen, dock().dockPosition(), edge), screen->m_frame);
    if (rects.isEmpty()) {
        removeReverseHideEdgeSensors(reason + QStringLiteral(".emptyFrame"));
        return;
    }

    if (m_reverseHideEdgeSensorWindows.size() != rects.size()) {
        discardReverseHideEdgeSensors(reason + QStringLiteral(".rebuildCount"));
        QList<ReverseHideEdgeSensorWindow> made;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            const ReverseHideEdgeSensorWindow sensor = makeReverseHideEdgeSensorWindow();
            if (sensor.m_window == 0) {
                // Without a window for every rectangle no contact can be
                // trusted: none stays, and the next placement tries again.
                // The platform has said why, once.
                for (const ReverseHideEdgeSensorWindow& other : std::as_const(made))
                    edgeSensorWindows().close(other.m_window);
                m_reverseHideEdgeSensorView.reset();
                return;
            }
            made.append(sensor);
        }
        m_reverseHideEdgeSensorWindows = made;
    }

    RevealEdgeSensorWindows& windows = edgeSensorWindows();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const ReverseHideEdgeSensorWindow& sensor = m_reverseHideEdgeSensorWindows[i];
        if (sensor.m_view)
            sensor.m_view->m_source = QStringLiteral("reverseHide edge sensor ") + edge +
                                      QStringLiteral(" #") + QString::number(i + 1);
        windows.setFrame(sensor.m_window, rects[i]);
        if (!windows.isVisible(sensor.m_window))
            windows.orderFront(sensor.m_window);
    }

    m_reverseHideEdgeSensorFrames = rects;
    m_reverseHideEdgeSensorFrame = rects.first();
    m_reverseHideEdgeSensorWindow = m_reverseHideEdgeSensorWindows.first().m_window;
    m_reverseHideEdgeSensorView = m_reverseHideEdgeSensorWindows.first().m_view;

    const bool pointerInside = pointer && anyContains(rects, *pointer);
    logRevealDebugEvent(revealtrace::edgeSensorUpdate, [&] {
        return revealtrace::edgeSensorUpdateDetails(reason, edge, rects, pointerInside,
                                                    m_reverseHideEdgeContactRequiresExitBeforeTrigger,
                                                    settingValues().revealKestrupWithDockPref.get());
    });

    // A sensor placed under a pointer that already touches the edge counts
    // as a contact. The window system may report that entry too; whichever
    // comes second finds the shelves hidden and only refreshes the sensors.
    if (pointerInside && !m_reverseHideEdgeContactRequiresExitBeforeTrigger) {
        dispatch::runSoon([alive = std::weak_ptr<bool>(m_alive), this] {
            if (alive.lock())
                handleReverseHideEdgeSensorEntered(QStringLiteral("reverseHide edge sensor initial"));
        });
    }
}

void RevealEngine::removeReverseHideEdgeSensors(const QString& reason) {
    QList<quint64> concerned;
    for (const ReverseHideEdgeSensorWindow& sensor : std::as_const(m_reverseHideEdgeSensorWindows))
        concerned.append(sensor.m_window);
    if (concerned.isEmpty() && m_reverseHideEdgeSensorWindow)
        concerned.append(*m_reverseHideEdgeSensorWindow);
    if (concerned.isEmpty())
        return;
    logRevealDebugEvent(revealtrace::edgeSensorRemove, [&] {
        return revealtrace::edgeSensorRemoveDetails(reason, m_reverseHideEdgeSensorFrames);
    });
    for (const quint64 window : std::as_const(concerned))
        edgeSensorWindows().orderOut(window);
    m_reverseHideEdgeSensorFrame = QRectF();
    m_reverseHideEdgeSensorFrames.clear();
}

void RevealEngine::discardReverseHideEdgeSensors(const QString& reason) {
    QList<quint64> concerned;
    for (const ReverseHideEdgeSensorWindow& sensor : std::as_const(m_reverseHideEdgeSensorWindows))
        concerned.append(sensor.m_window);
    if (concerned.isEmpty() && m_reverseHideEdgeSensorWindow)
        concerned.append(*m_reverseHideEdgeSensorWindow);
    if (!concerned.isEmpty()) {
        RevealEdgeSensorWindows& windows = edgeSensorWindows();
        const bool visible = std::any_of(concerned.cbegin(), concerned.cend(),
                                         [&windows](quint64 window) { return windows.isVisible(window); });
        logRevealDebugEvent(revealtrace::edgeSensorDiscard, [&] {
            return revealtrace::edgeSensorDiscardDetails(reason, m_reverseHideEdgeSensorFrames, visible);
        });
        // Forgotten windows are destroyed: nothing else would ever reuse them.
        for (const quint64 window : std::as_const(concerned)) {
            windows.orderOut(window);
            windows.close(window);
        }
    }
    m_reverseHideEdgeSensorWindow.reset();
    m_reverseHideEdgeSensorView.reset();
    m_reverseHideEdgeSensorFrame = QRectF();
    m_reverseHideEdgeSensorWindows.clear();
    m_reverseHideEdgeSensorFrames.clear();
}

ReverseHideEdgeSensorWindow RevealEngine::makeReverseHideEdgeSensorWindow() {
    auto view = std::make_shared<ReverseHideEdgeSensorView>();
    view->m_appDelegate = m_alive;
    m_reverseHideEdgeSensorView = view;
    const std::weak_ptr<ReverseHideEdgeSensorView> weakView = view;
    RevealEdgeSensorWindows::Handlers handlers;
    handlers.m_entered = [this, weakView] {
        const std::shared_ptr<ReverseHideEdgeSensorView> sensor = weakView.lock();
        if (sensor && sensor->m_appDelegate.lock())
            handleReverseHideEdgeSensorEntered(sensor->m_source);
    };
    handlers.m_exited = [this, weakView] {
        const std::shared_ptr<ReverseHideEdgeSensorView> sensor = weakView.lock();
        if (sensor && sensor->m_appDelegate.lock())
            handleReverseHideEdgeSensorExited(sensor->m_source);
    };
    return {edgeSensorWindows().makeWindow(std::move(handlers)), view};
}

void RevealEngine::handleReverseHideEdgeSensorExited(const QString& source) {
    if (!m_reverseHideEdgeContactRequiresExitBeforeTrigger)
        return;
    m_reverseHideEdgeContactRequiresExitBeforeTrigger = false;
    m_lastHideModePointerEventLocation.reset();
    logRevealDebugEvent(revealtrace::edgeSensorRearmed, [&] {
        return revealtrace::edgeSensorRearmedDetails(source, pointerLocation().value_or(QPointF()),
                                                     m_reverseHideEdgeSensorFrames);
    });
}

void RevealEngine::handleReverseHideEdgeSensorEntered(const QString& source) {
    const std::optional<QPointF> pointer = pointerLocation();
    const QPointF P = pointer.value_or(QPointF());
    const std::optional<Screen> screen =
        edgeSensorsApply(*this) ? hideModeTriggerScreen(std::nullopt, P) : std::nullopt;
    if (!screen) {
        updateReverseHideEdgeSensors(source + QStringLiteral(".enteredButInactive"));
        return;
    }

    const QString edge = resolveEdgeForDock();
    const QList<QRectF> rects = reverseHideEdgeContactRects(*screen, dock().dockPosition(), edge);
    const auto hit = !pointer ? rects.cend()
                              : std::find_if(rects.cbegin(), rects.cend(),
                                             [&](const QRectF& rect) { return rectContains(rect, P); });
    if (hit == rects.cend()) {
        logRevealDebugEvent(revealtrace::edgeSensorEnterSkip, [&] {
            return revealtrace::edgeSensorEnterSkipDetails(source, P, rects,
                                                           settingValues().revealKestrupWithDockPref.get());
        });
        return;
    }
    const QRectF contact = *hit;
    if (m_reverseHideEdgeContactRequiresExitBeforeTrigger) {
        logRevealDebugEvent(revealtrace::edgeSensorEnterBlocked,
                            [&] { return revealtrace::edgeSensorEnterBlockedDetails(source, P, contact); });
        return;
    }

    // The contact counts at once; speed and delay are only traced.
    const double speed = currentPointerSpeed(P).value_or(0);
    const bool useDockDelay = isDockDelayEligible(*screen, edge);
    double delay = std::max(m_hoverDurationThreshold, 0.0);
    if (useDockDelay && settingValues().useDockRevealDelayForHiddenEdgeRevealPref.get()) {
        const double dockDelay = dock().autoHideDelay();
        m_currentAutoHideDelay = dockDelay;
        if (!std::isfinite(dockDelay) || dockDelay == DockUtilities::kNoDockValue)
            delay = 0.15;
        else
            delay = std::max(dockDelay, 0.0);
    }
    logRevealDebugEvent(revealtrace::edgeSensorEnter, [&] {
        return revealtrace::edgeSensorEnterDetails(source, edge, P - screen->m_frame.topLeft(), contact);
    });

    cancelHoverTimer();
    removeReverseHideEdgeSensors(QStringLiteral("reverseHideEdgeTrigger.edge sensor"));
    m_reverseHideRevealRequiresHotAreaExit = true;
    m_reverseHideEdgeContactRequiresExitBeforeTrigger = false;
    m_pendingReverseHideEdgeContactCrossed = false;
    m_pendingReverseHideEdgeContactSource.reset();
    m_pendingReverseHideEdgeContactDebugRect.reset();
    m_pendingReverseHideEdgeContactLocation.reset();
    m_lastHideModePointerEventLocation.reset();
    logRevealDebugEvent(revealtrace::edgeTriggerEvaluate,
                        [&] { return revealtrace::edgeTriggerEvaluateDetails(speed, delay, useDockDelay); });
    logRevealDebugEvent(revealtrace::hideEdgeContact,
                        [&] { return revealtrace::hideEdgeContactDetails(speed); });
    handleMouseExitedBottom(QStringLiteral("reverseHide_edge sensor_edgeContact"), speed);
    monitorMouseMovement(std::nullopt, false);
}

RevealEdgeSensorWindows& RevealEngine::edgeSensorWindows() {
    if (!m_edgeSensorWindows)
        m_edgeSensorWindows = createPlatformEdgeSensorWindows();
    return *m_edgeSensorWindows;
}

} // namespace kestrup
