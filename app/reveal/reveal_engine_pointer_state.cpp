// The pointer state machine of hide mode and reverse-hide mode: one pass
// evaluates one pointer location against the shelf edge of one screen and
// does at most one thing: reveal at once, begin a reveal, arm or cancel the
// hover timer, begin a hide, collapse an expanded shelf, or nothing.

#include "app/dock/dock_utilities.h"
#include "app/foundation/geometry.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_edge_geometry.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

// The shelves' standard height.
constexpr double kDefaultShelfHeight = 69;
// Margin of the pointer-over-shelf test and of the height thresholds.
constexpr double kHideHeightOffset = 12;
constexpr double kVerticalHideZone = 80;
constexpr double kBottomHideFraction = 0.1;
constexpr double kQuietApproachStrip = 128;
constexpr double kQuietReachFloor = 72;
constexpr double kQuietThresholdAllowance = 24;
constexpr double kQuietShelfAllowance = 36;
constexpr double kSideHeightThreshold = kDefaultShelfHeight + kHideHeightOffset; // 81
constexpr double kFixedRevealSpeed = 250;

QString logNumber(double value) {
    return pointerLogNumber(value);
}

QString logPoint(const QPointF& p) {
    return QStringLiteral("(") + logNumber(p.x()) + QStringLiteral(", ") + logNumber(p.y()) +
           QStringLiteral(")");
}

QString logRect(const QRectF& r) {
    return QStringLiteral("(") + logNumber(r.x()) + QStringLiteral(", ") + logNumber(r.y()) +
           QStringLiteral(", ") + logNumber(r.width()) + QStringLiteral(", ") + logNumber(r.height()) +
           QStringLiteral(")");
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

double minY(const QRectF& r) {
    return std::min(r.y(), r.y() + r.height());
}

double hostHeight(const RevealShelfHost* host) {
    if (!host || !host->window())
        return 0;
    return host->windowFrame().height();
}

// A Dock dig value that is negative, infinite or not a number gives way to
// its default.
double sane(double value, double fallback) {
    return std::isfinite(value) && value >= 0 ? value : fallback;
}

} // namespace

void RevealEngine::checkMousePosition(const Screen& givenScreen, std::optional<QPointF> location,
                                      std::optional<double> timestamp, bool edgeContactCrossed,
                                      const std::optional<QString>& edgeContactDebugRect) {
    const double T = timestamp.value_or(uptime());
    RevealModuleValues& values = revealModuleValues();
    const SettingValues& settings = settingValues();

    if (values.m_unhidingInProgress) {
        logRevealDebugEvent(revealtrace::checkSkipUnhidingInProgress, [&] {
            return revealtrace::checkSkipUnhidingInProgressDetails(values.m_isKestrupHidden);
        });
        return;
    }
    if (settings.enableRevealKestrupTempHotkeyPref.get() &&
        isHideModeHotkeyHeld(pointerMonitors().keyboardModifiers())) {
        requestShowKestrup(
            {false, true, false, false, QStringLiteral("checkMousePosition"), kFixedRevealSpeed, false});
        return;
    }
    if (!hideModeDecisionForInteraction(false)) {
        logRevealDebugEvent(revealtrace::checkSkipHideModeOff, [&] {
            return revealtrace::checkSkipHideModeOffDetails(values.m_isKestrupHidden);
        });
        disableHideModeMotionMonitoring();
        if (values.m_isKestrupHidden)
            requestShowKestrup({true, true, false, true, QStringLiteral("checkMousePosition_nonHideMode"),
                                kFixedRevealSpeed, true});
        return;
    }

    // Set-up.
    updatePointerThresholdsFromSensitivity();
    ++m_mouseMonitorCount;
    const Screen S = settings.kestrupPositionModePref.get() == QLatin1String("Manual")
                         ? givenScreen
                         : dockScreenForInteraction(givenScreen, false);
    const std::optional<QPointF> pointer = location ? location : pointerLocation();
    // A pointer that cannot be read, or is not a number, has nowhere to be.
    if (!pointer || !std::isfinite(pointer->x()) || !std::isfinite(pointer->y()))
        return;
    const QPointF P = *pointer;
    const double U = uptime();
    const double speed = currentPointerSpeed(P).value_or(0);
    const bool busy = isShelfMenuOrPopoverOpen();
    const auto recordSample = [this, &P] {
        m_lastMouseLocation = P;
        m_lastMouseTimestamp = pointerEpochNow();
    };

    if (isShelfMouseResizeActive()) {
        cancelHoverTimer();
        recordSample();
        logRevealDebugEvent(revealtrace::checkSkipShelfMouseResize, [&] {
            return revealtrace::checkSkipShelfMouseResizeDetails(values.m_isKestrupHidden);
        });
        return;
    }

    // Edge, threshold and areas.
    const DockPosition dockPosition = dock().dockPosition();
    const QString edge = resolveEdgeForDock();
    const bool eligible = isDockDelayEligible(S, edge);
    const double V =
        eligible && !values.m_isDragging ? 1.0 : effectiveHiddenModeDetectThreshold(values.m_isDragging);
    const bool relevant = isFullScreenStateRelevant();
    const bool reverse = settings.enableReverseHideModePref.get() && !relevant && !values.m_isDragging;
    const bool overShelf = isPointerInsideVisibleShelf(edge, P, reverse ? 0 : kHideHeightOffset);
    const QRectF hot = hideModeHotArea(S, edge);
    const bool inHot = rectContains(hot, P);
    const QRectF contact = reverseHideEdgeContactUnion(S, dockPosition, edge);
    const bool inContact = rectContains(contact, P);
    const QRectF F = S.m_frame;
    const double W = F.width();
    const double H = F.height();
    const QPointF L = P - F.topLeft();

    // Reverse-hide return.
    if (reverse && values.m_isKestrupHidden) {
        bool returnTest = !inHot;
        if (m_reverseHideRevealRequiresHotAreaExit) {
            if (inHot) {
                logRevealDebugEvent(revealtrace::reverseHideRevealBlocked, [&] {
                    return revealtrace::reverseHideRevealBlockedDetails(hot, contact, L);
                });
                recordSample();
                return;
            }
            m_reverseHideRevealRequiresHotAreaExit = false;
            returnTest = true;
        }
        if (returnTest && rectContains(F, P)) {
            cancelHoverTimer();
            logRevealDebugEvent(revealtrace::reverseHideReveal,
                                [] { return revealtrace::reverseHideRevealDetails(); });
            requestShowKestrup(
                {false, true, false, false, QStringLiteral("reverseHide_returnDistance"), speed, false});
            m_reverseHideEdgeContactRequiresExitBeforeTrigger = true;
            m_lastHideModePointerEventLocation = P;
            recordSample();
            return;
        }
    } else if (!reverse) {
        m_reverseHideRevealRequiresHotAreaExit = false;
        m_reverseHideEdgeContactRequiresExitBeforeTrigger = false;
    }

    // Band and delay.
    const bool vertical = effectiveShelfDockPosition();
    const double E = (eligible || relevant) && !values.m_isDragging ? V : std::max(V, 2.0);
    const bool inBand = vertical && ((edge == QLatin1String("Right") && L.x() >= W - E) ||
                                     (edge == QLatin1String("Left") && L.x() <= E));
    const double delay = hiddenEdgeRevealDelay(eligible);
    if (reverse && !values.m_isKestrupHidden) {
        logRevealDebugEvent(revealtrace::reverseHideEdgeState, [&] {
            revealtrace::ReverseHideEdgeStateFields f;
            f.m_vertical = vertical;
            f.m_edge = edge;
            f.m_dock = dockPosition;
            f.m_edgeContact = edgeContactCrossed || inContact;
            f.m_edgeCross = edgeContactCrossed;
            f.m_hotArea = inHot;
            f.m_contextBlocked = busy;
            f.m_interactiveBlocked = busy;
            f.m_dragging = values.m_isDragging;
            f.m_insideShelf = overShelf;
            f.m_screenContains = rectContains(F, P);
            f.m_local = L;
            f.m_global = P;
            f.m_threshold = V;
            f.m_verticalZone = E;
            f.m_contactRect = contact;
            f.m_crossedRect = edgeContactDebugRect;
            f.m_revealHotArea = hot;
            f.m_fullscreen = relevant;
            return revealtrace::reverseHideEdgeStateDetails(f);
        });
        if (!values.m_isKestrupHidden && m_pointerSeams.m_updateReverseHideEdgeSensors)
            m_pointerSeams.m_updateReverseHideEdgeSensors(
                QStringLiteral("checkMousePosition.visibleReverseHide"));
    }

    // Hide zones: the pointer away from the edge with nothing holding the
    // shelves.
    const double lower = kBottomHideFraction * H + (minY(F) - F.y());
    const auto hide = [&](const QString& caller, const QString& message) {
        if (values.m_isKestrupHidden) {
            const RevealShelfHost* files = m_ports.m_filesHost;
            if (files && files->window() && files->isWindowVisible()) {
                logMessage(message);
                if (filesShelfHasStoredItems()) {
                    if (m_pointerSeams.m_applyFilesShelfKeepVisibleOverride)
                        m_pointerSeams.m_applyFilesShelfKeepVisibleOverride();
                } else {
                    requestHideKestrupWindows(true, std::nullopt);
                }
            }
        } else {
            handleMouseExitedBottom(caller, speed);
        }
    };
    if (vertical) {
        const bool near80 = (edge == QLatin1String("Right") && L.x() >= W - kVerticalHideZone) ||
                            (edge == QLatin1String("Left") && L.x() <= kVerticalHideZone);
        if (!values.m_isDragging && !reverse && !near80 && !busy && !overShelf) {
            hide(QStringLiteral("verticalMode_hideZone"),
                 QStringLiteral("Files window still visible in vertical hide mode, hiding..."));
            return;
        }
        m_showLeftKestrupShelf = true;
        m_showRightKestrupShelf = true;
    } else if (!values.m_isDragging && !reverse && !overShelf && !busy && !(L.y() <= lower)) {
        hide(QStringLiteral("lower25PercentY"),
             QStringLiteral("Files window is still visible, so hiding..."));
        return;
    }

    // Quiet test: a hidden pointer nowhere near the edge.
    const double shelfH = std::max(hostHeight(m_ports.m_filesHost), hostHeight(m_ports.m_screenshotsHost));
    const double bottomHeight = shelfH + kHideHeightOffset;
    const bool near128 = vertical && ((edge == QLatin1String("Right") && L.x() >= W - kQuietApproachStrip) ||
                                      (edge == QLatin1String("Left") && L.x() <= kQuietApproachStrip));
    const double reach = std::min(
        H, std::max({kQuietReachFloor, V + kQuietThresholdAllowance, shelfH + kQuietShelfAllowance}));
    const bool withinReach = L.y() <= reach;
    const bool wake = reverse ? values.m_isKestrupHidden && !inHot && rectContains(F, P)
                              : rectContains(hideModeWakeZone(S, edge), P);
    if (values.m_isKestrupHidden && !values.m_isDragging && !overShelf && !busy && !isHoverTimerPending() &&
        !wake && !m_isHoveringInBottomArea && !near128 && !(!vertical && withinReach)) {
        cancelHoverTimer();
        recordSample();
        return;
    }

    // Dock size and context.
    const bool measureDock = matchesManualPositionScreen(vertical, givenScreen, S);
    const QSizeF dockSize = measureDock ? dockSizeForInteraction(S, false) : QSizeF(0, 0);
    const double w = dockSize.width();
    const double h = dockSize.height();
    logRevealDebugEvent(revealtrace::checkMousePositionContext, [&] {
        revealtrace::CheckMousePositionContextFields f;
        f.m_hidden = values.m_isKestrupHidden;
        f.m_vertical = vertical;
        f.m_dragging = values.m_isDragging;
        f.m_edge = edge;
        f.m_mouseLocal = L;
        f.m_mouseGlobal = P;
        f.m_revealThreshold = V;
        f.m_minimalMove = m_minimalMovementThreshold;
        f.m_dockDelay = delay;
        f.m_dockDelayEligible = eligible;
        f.m_insideShelf = overShelf;
        f.m_insideHotArea = inHot;
        f.m_insideWake = wake;
        f.m_trackDockSize = measureDock;
        return revealtrace::checkMousePositionContextDetails(f);
    });

    // The Dock's area at the bottom edge.
    const double midX = F.center().x();
    if (values.m_currentDockPosition == DockPosition::bottom && !vertical) {
        const auto flag = [](const std::function<bool()>& read) { return read && read(); };
        const bool filesExpanded = flag(m_pointerSeams.m_isFilesShelfExpanded);
        const bool screenshotsExpanded = flag(m_pointerSeams.m_isScreenshotsShelfExpanded);
        if (filesExpanded) {
            if (P.x() > midX && !flag(m_pointerSeams.m_isFilesMultiSelectionPopoverShown) &&
                m_pointerSeams.m_removeFilesExpandedWindow)
                m_pointerSeams.m_removeFilesExpandedWindow(QStringLiteral("None"));
        } else if (screenshotsExpanded) {
            if (P.x() < midX && !flag(m_pointerSeams.m_isScreenshotsMultiSelectionPopoverShown) &&
                m_pointerSeams.m_removeScreenshotsExpandedWindow)
                m_pointerSeams.m_removeScreenshotsExpandedWindow();
        }
        const QRectF D(midX - w / 2, minY(F), w, h);
        const bool overDock = rectContains(D, P);
        // Over the Dock with an expanded shelf, the pointer on the far side
        // begins the hide that collapses it.
        const auto expandedCase = [&] {
            if (filesExpanded) {
                if (P.x() > midX)
                    resetHoverTimer(QStringLiteral("none"), std::nullopt);
                return true;
            }
            if (screenshotsExpanded) {
                if (P.x() < midX)
                    resetHoverTimer(QStringLiteral("none"), std::nullopt);
                return true;
            }
            return false;
        };
        const bool revealWithDock = settings.revealKestrupWithDockPref.get();
        if (revealWithDock && !settings.revealAllShelvesPref.get() &&
            !((eligible || relevant) && !values.m_isDragging && !reverse)) {
            if (!overDock) {
                m_resetHoverTimerOnce = false;
            } else if (!expandedCase()) {
                m_showLeftKestrupShelf = true;
                m_showRightKestrupShelf = true;
                logMessage(
                    QStringLiteral("Mouse is within the macOS Dock area, requesting Kestrup reveal... ") +
                    QString::number(m_mouseMonitorCount) + QStringLiteral(" isKestrupFilesShelfExpanded: ") +
                    boolText(filesExpanded) + QStringLiteral(" - isKestrupScreenshotsShelfExpanded: ") +
                    boolText(screenshotsExpanded) + QStringLiteral(" showLeftKestrupShelf: ") +
                    boolText(m_showLeftKestrupShelf) + QStringLiteral(" showRightKestrupShelf: ") +
                    boolText(m_showRightKestrupShelf) + QStringLiteral(" resetHoverTimerOnce: ") +
                    boolText(m_resetHoverTimerOnce));
                if (!m_resetHoverTimerOnce)
                    cancelHoverTimer();
                m_resetHoverTimerOnce = true;
                logMessage(QStringLiteral("---> Handling the mouse detection 0 --- Mouse location: ") +
                           logNumber(L.y()) + QStringLiteral(" mouseLocationCheckFinalVal: ") + logNumber(V) +
                           QStringLiteral(" hideKestrupWindowsHeightThresholdOffset: ") +
                           logNumber(kHideHeightOffset) + QStringLiteral(" globalMouseLocation: ") +
                           logPoint(P) + QStringLiteral("  effectiveDockScreen.frame: ") + logRect(F));
                logMessage(QStringLiteral("Warning: 1 Mouse location: ") + logNumber(L.y()) +
                           QStringLiteral(" mouseLocationCheckFinalVal: ") + logNumber(V) +
                           QStringLiteral(" effectiveDockScreen.frame: ") + logRect(F) +
                           QStringLiteral(" globalMouseLocation: ") + logPoint(P) +
                           QStringLiteral(" lower25PercentY: ") + logNumber(lower) +
                           QStringLiteral(" hideKestrupWindowsHeightThresholdOffset: ") +
                           logNumber(kHideHeightOffset));
                handleMouseEnteredBottom(QStringLiteral("None"), kFixedRevealSpeed);
            }
        } else if (!revealWithDock && overDock) {
            if (!expandedCase()) {
                resetHoverTimer(QStringLiteral("none"), std::nullopt);
                return;
            }
        }
    }

    // Which shelves a hover reveal shows.
    if (settings.revealAllShelvesPref.get() || vertical) {
        m_showLeftKestrupShelf = true;
        m_showRightKestrupShelf = true;
    } else {
        const double leftLimit = F.left() + (W - w) / 2;
        const double rightLimit = F.right() - (W - w) / 2;
        if (P.x() <= leftLimit) {
            m_showLeftKestrupShelf = true;
            m_showRightKestrupShelf = false;
        } else {
            m_showLeftKestrupShelf = P.x() <= rightLimit;
            m_showRightKestrupShelf = true;
        }
    }

    // A Dock-area reveal above may have changed these.
    const bool hidden = values.m_isKestrupHidden;
    const bool dragging = values.m_isDragging;
    const bool stillness = settings.requirePointerStillnessForHiddenEdgeRevealPref.get();

    if (hidden && !dragging && !reverse && eligible) {
        // The Dock's own timing applies.
        if (busy || !isWithinEdgeContactDepth(edge, P, F, V)) {
            cancelHoverTimer();
            recordSample();
            return;
        }
        if (stillness && settings.useDockRevealDelayForHiddenEdgeRevealPref.get() && relevant &&
            (m_fullscreenRevealDwell || (!isHoverTimerPending() && hasConfirmedFullScreenAppOnScreen(S)))) {
            const auto armPressure = [&] {
                if (isHoverTimerPending())
                    return;
                const std::optional<RevealPointerSample> sample = m_latestFullscreenPointerSample;
                if (!sample || !(sample->m_timestamp > m_lastFullscreenDwellAttemptTimestamp) ||
                    !isWithinEdgeContactDepth(edge, sample->m_point, F, V))
                    return;
                const DockDigDurations dig = dock().digDurations();
                const double duration = sane(dig.m_duration, 0.25);
                const double gap = sane(dig.m_perFrame, 0.1);
                const double angle = sane(dig.m_angle, 25);
                KestrupFullscreenEdgeDwell dwell;
                dwell.m_startedAt = sample->m_timestamp;
                dwell.m_lastEventAt = sample->m_timestamp;
                dwell.m_delay = duration;
                dwell.m_maximumEventGap = gap;
                dwell.m_maximumAngle = angle;
                dwell.m_edge = edge;
                const std::optional<QPointF> now = pointerLocation();
                if (!std::isfinite(T) || !(sample->m_timestamp <= T) || !(T - sample->m_timestamp <= gap) ||
                    !now || !isWithinEdgeContactDepth(edge, *now, F, V))
                    return;
                m_lastFullscreenDwellAttemptTimestamp = sample->m_timestamp;
                armHoverTimer(S, edge, QStringLiteral("Fullscreen edge pressure"), duration, V, speed, true,
                              std::nullopt, std::nullopt, dwell);
            };
            armPressure();
            recordSample();
            return;
        }
        if (delay != 0 && stillness) {
            armHoverTimer(S, edge, QStringLiteral("Dock-matched dwell"), delay, V, speed, true, std::nullopt,
                          relevant ? std::nullopt : std::optional<std::pair<QPointF, double>>({P, U}),
                          std::nullopt);
        } else {
            cancelHoverTimer();
            m_isHoveringInBottomArea = true;
            handleMouseEnteredBottom(QStringLiteral("Dock-matched edge"), speed);
        }
        recordSample();
        return;
    }
    if (hidden && !dragging && !reverse) {
        // An edge of the shelves' own, without the Dock's timing.
        const double depth = vertical ? E : V;
        if (busy || !isWithinEdgeContactDepth(edge, P, F, depth)) {
            cancelHoverTimer();
            recordSample();
            return;
        }
        if (delay != 0 && stillness) {
            armHoverTimer(S, edge, QStringLiteral("Independent dwell"), delay, depth, speed, false,
                          pointerStillnessLimits(true).first, std::nullopt, std::nullopt);
        } else {
            cancelHoverTimer();
            m_isHoveringInBottomArea = true;
            handleMouseEnteredBottom(QStringLiteral("Independent edge"), speed);
        }
        recordSample();
        return;
    }

    // Shown shelves, drags and reverse hide.
    if (!m_lastMouseLocation || !m_lastMouseTimestamp) {
        recordSample();
        return;
    }
    // Two samples in the same instant (or a clock set back) give no speed
    // rather than an infinite or undefined one.
    const QPointF moved = P - *m_lastMouseLocation;
    const double dt = pointerEpochNow() - *m_lastMouseTimestamp;
    double dragSpeed = dt > 0 ? std::hypot(moved.x(), moved.y()) / dt : 0;
    if (!std::isfinite(dragSpeed))
        dragSpeed = 0;
    if (vertical) {
        if (dragging && inBand && rectContains(F, P) && hidden) {
            logRevealDebugEvent(revealtrace::verticalRevealDragging, [&] {
                return revealtrace::verticalRevealDraggingDetails(dragSpeed, L.x(), E);
            });
            handleMouseEnteredBottom(QStringLiteral("vertical dragging"), dragSpeed);
            cancelHoverTimer();
        }
    } else if (dragging && L.y() <= V && rectContains(F, P) && hidden) {
        logRevealDebugEvent(revealtrace::bottomRevealDragging,
                            [&] { return revealtrace::bottomRevealDraggingDetails(dragSpeed, L.y(), V); });
        logMessage(QStringLiteral("---> Handling the mouse detection 1 --- Mouse location: ") +
                   logNumber(L.y()) + QStringLiteral(" mouseLocationCheckFinalVal: ") + logNumber(V) +
                   QStringLiteral(" hideKestrupWindowsHeightThresholdOffset: ") +
                   logNumber(kHideHeightOffset) + QStringLiteral(" globalMouseLocation: ") + logPoint(P) +
                   QStringLiteral("  effectiveDockScreen.frame: ") + logRect(F) +
                   QStringLiteral(" -- speed: ") + logNumber(dragSpeed));
        handleMouseEnteredBottom(QStringLiteral("dragging detected! mouse loc: ") + logNumber(L.y()),
                                 dragSpeed);
        logMessage(QStringLiteral("Warning: 2 Mouse location: ") + logNumber(L.y()) +
                   QStringLiteral(" mouseLocationCheckFinalVal: ") + logNumber(V) +
                   QStringLiteral(" effectiveDockScreen.frame: ") + logRect(F) +
                   QStringLiteral(" globalMouseLocation: ") + logPoint(P) +
                   QStringLiteral("  lower25PercentY: ") + logNumber(lower) +
                   QStringLiteral(" hideKestrupWindowsHeightThresholdOffset: ") +
                   logNumber(kHideHeightOffset));
        cancelHoverTimer();
    } else if (!reverse && !dragging && !hidden && !overShelf && !busy) {
        const double offset = minY(F) - F.y();
        if (values.m_currentDockPosition == DockPosition::bottom) {
            if (L.y() >= bottomHeight + offset)
                resetHoverTimer(QStringLiteral("bottomHeightThreshold"), speed);
        } else if (L.y() >= kSideHeightThreshold + offset) {
            resetHoverTimer(QStringLiteral("sideHeightThreshold"), speed);
        }
    }
    recordSample();
}

} // namespace kestrup
