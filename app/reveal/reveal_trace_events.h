#pragma once

// The catalogue of the reveal trace: each event's name, whether it is
// change-driven (`force`) and its interval, and one builder per layout that
// writes the layout's fields in order from the values it is given. Layouts
// that share an event name share its limits. Main thread.

#include "app/preferences/dock_position_provider.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace kestrup {

struct RevealTraceEvent {
    const char* m_name;
    bool m_force;
    double m_minimumInterval;
};

namespace revealtrace {

// --- the hide-mode decision ---
inline constexpr RevealTraceEvent decisionResultUserEnabled{"decision.result", false, 0.5};
inline constexpr RevealTraceEvent decisionResultRefreshed{"decision.result", false, 0.25};
inline constexpr RevealTraceEvent decisionCached{"decision.cached", false, 0.5};
QString decisionResultUserEnabledDetails(bool forceRefresh);
QString decisionResultRefreshedDetails(bool forceRefresh, bool result);
QString decisionCachedDetails(double age, bool result);

// --- showing the shelves ---
inline constexpr RevealTraceEvent showRequest{"show.request", true, 0.15};
struct ShowRequestFields {
    QString m_caller;
    bool m_instant = false;
    bool m_superInstant = false;
    bool m_hover = false;
    bool m_hidden = false;
    bool m_ignoreHidden = false;
    double m_mouseSpeed = 0;
    double m_effectiveSpeed = 0;
    bool m_leftStored = false;
    bool m_rightStored = false;
};
QString showRequestDetails(const ShowRequestFields& fields);

inline constexpr RevealTraceEvent showSkipNoEnabledShelves{"show.skip", true, 0.15};
inline constexpr RevealTraceEvent showSkipAlreadyVisible{"show.skip", true, 0.15};
QString showSkipNoEnabledShelvesDetails(const QString& caller, bool showFiles, bool showScreenshots);
QString showSkipAlreadyVisibleDetails(const QString& caller);

inline constexpr RevealTraceEvent showRecovery{"show.recovery", true, 0.15};
QString showRecoveryDetails(const QString& caller, bool hidden, bool filesVisible, bool screenshotsVisible);

inline constexpr RevealTraceEvent showSelection{"show.selection", true, 0.15};
QString showSelectionDetails(const QString& caller, bool leftLocal, bool rightLocal, bool expandFilesOnly,
                             bool resetBoth, const QString& positionMode, const QString& edge);

inline constexpr RevealTraceEvent showSelectionAdjusted{"show.selection.adjusted", true, 0.15};
QString showSelectionAdjustedDetails(const QString& caller, bool requestedFiles, bool requestedScreenshots,
                                     bool filesAvailable, bool screenshotsAvailable);

inline constexpr RevealTraceEvent showDelay{"show.delay", true, 0.15};
QString showDelayDetails(const QString& caller, double resolvedDelay, double currentAutoHideDelay,
                         double currentAutoTimeModifier, bool hover, bool hovering, double kestrupOffset);

inline constexpr RevealTraceEvent showExecute{"show.execute", true, 0.15};
QString showExecuteDetails(const QString& caller, double delayElapsed, bool dragging, bool leftLocal,
                           bool rightLocal);

inline constexpr RevealTraceEvent showWindowFiles{"show.window", true, 0.05};
inline constexpr RevealTraceEvent showWindowScreenshots{"show.window", true, 0.05};
QString showWindowFilesDetails(bool visible, bool slideDownInFlight, bool visibleButOffscreen, bool dragging);
QString showWindowScreenshotsDetails(bool visible, bool slideDownInFlight, bool visibleButOffscreen);

inline constexpr RevealTraceEvent showComplete{"show.complete", true, 0.15};
QString showCompleteDetails(const QString& caller, bool hidden, bool filesVisible, bool screenshotsVisible,
                            bool hoverActive, const QString& hotAreaDescription);

// --- hiding the shelves ---
inline constexpr RevealTraceEvent hideSkip{"hide.skip", true, 0.15};
struct HideSkipFields {
    bool m_showFiles = false;
    bool m_filesLaunchComplete = false;
    bool m_filesController = false;
    bool m_filesWindow = false;
    bool m_showScreenshots = false;
    bool m_screenshotsController = false;
    bool m_screenshotsWindow = false;
};
QString hideSkipDetails(const HideSkipFields& fields);

inline constexpr RevealTraceEvent hideBegin{"hide.begin", true, 0.15};
// `speed` none is written as -1.00.
QString hideBeginDetails(const QString& caller, bool hidden, bool hovering, std::optional<double> speed);

// --- pointer monitoring and wake ---
inline constexpr RevealTraceEvent motionMonitoringDisablePreserveReverseHide{
    "motionMonitoring.disable.preserveReverseHide", true, 0.15};
QString motionMonitoringDisablePreserveReverseHideDetails(bool hidden, bool reverseHide);

inline constexpr RevealTraceEvent wakeRecoverMonitoring{"wake.recoverMonitoring", true, 0.15};
QString wakeRecoverMonitoringDetails(const QString& source, bool hidden, bool reverseHide,
                                     bool rebuildSensor);

// --- reverse-hide edge sensors ---
inline constexpr RevealTraceEvent edgeSensorUpdate{"reverseHide.edgeSensor.update", false, 0.5};
QString edgeSensorUpdateDetails(const QString& source, const QString& edge, const QList<QRectF>& frames,
                                bool pointerInside, bool awaitingExit, bool revealWithDock);

inline constexpr RevealTraceEvent edgeSensorRemove{"reverseHide.edgeSensor.remove", false, 0.25};
QString edgeSensorRemoveDetails(const QString& source, const QList<QRectF>& frames);

inline constexpr RevealTraceEvent edgeSensorDiscard{"reverseHide.edgeSensor.discard", false, 0.25};
QString edgeSensorDiscardDetails(const QString& source, const QList<QRectF>& frames, bool visible);

inline constexpr RevealTraceEvent edgeSensorEnter{"reverseHide.edgeSensor.enter", true, 0.15};
QString edgeSensorEnterDetails(const QString& source, const QString& edge, const QPointF& local,
                               const QRectF& contactRect);

inline constexpr RevealTraceEvent edgeSensorEnterBlocked{"reverseHide.edgeSensor.enter.blocked", false, 0.25};
QString edgeSensorEnterBlockedDetails(const QString& source, const QPointF& location,
                                      const QRectF& contactRect);

inline constexpr RevealTraceEvent edgeSensorEnterSkip{"reverseHide.edgeSensor.enter.skip", false, 0.25};
QString edgeSensorEnterSkipDetails(const QString& source, const QPointF& location,
                                   const QList<QRectF>& contactRects, bool revealWithDock);

inline constexpr RevealTraceEvent edgeSensorRearmed{"reverseHide.edgeSensor.rearmed", false, 0.25};
QString edgeSensorRearmedDetails(const QString& source, const QPointF& location, const QList<QRectF>& frames);

inline constexpr RevealTraceEvent edgeTriggerEvaluate{"reverseHide.edgeTrigger.evaluate", true, 0.15};
QString edgeTriggerEvaluateDetails(double speed, double dockDelay, bool useDockDelay);

inline constexpr RevealTraceEvent hideEdgeContact{"reverseHide.hide.edgeContact", true, 0.15};
QString hideEdgeContactDetails(double speed);

// --- hover timer and reveal trigger ---
inline constexpr RevealTraceEvent hoverTimerArm{"hoverTimer.arm", true, 0.15};
// Without a full-screen dwell, `motionGap` and `angleLimit` are none and
// written as -1.0 with pressure:false.
QString hoverTimerArmDetails(const QString& source, double delay, double speed, const QString& edge,
                             double threshold, std::optional<double> motionGap,
                             std::optional<double> angleLimit);

inline constexpr RevealTraceEvent hoverTimerKeepExisting{"hoverTimer.keepExisting", false, 0.25};
QString hoverTimerKeepExistingDetails(const QString& source, double requestedDelay);

inline constexpr RevealTraceEvent hoverTimerFire{"hoverTimer.fire", true, 0.15};
QString hoverTimerFireDetails(const QString& source, double speed);

inline constexpr RevealTraceEvent hoverTimerRejectStoppedFullscreenMotion{
    "hoverTimer.reject.stoppedFullscreenMotion", true, 0.15};
QString hoverTimerRejectStoppedFullscreenMotionDetails(double age, double limit);

inline constexpr RevealTraceEvent hoverTimerReset{"hoverTimer.reset", true, 0.15};
QString hoverTimerResetDetails(const QString& caller, bool hovering);

inline constexpr RevealTraceEvent revealBegin{"reveal.begin", true, 0.15};
QString revealBeginDetails(const QString& source, double speed, bool hidden, bool hovering,
                           const QString& hotAreaDescription);

inline constexpr RevealTraceEvent revealBlocked{"reveal.blocked", true, 0.15};
QString revealBlockedDetails(const QString& source);

// --- the pointer state machine ---
inline constexpr RevealTraceEvent checkSkipUnhidingInProgress{"check.skip", false, 0.25};
inline constexpr RevealTraceEvent checkSkipHideModeOff{"check.skip", true, 0.15};
inline constexpr RevealTraceEvent checkSkipShelfMouseResize{"check.skip", false, 0.25};
QString checkSkipUnhidingInProgressDetails(bool hidden);
QString checkSkipHideModeOffDetails(bool hidden);
QString checkSkipShelfMouseResizeDetails(bool hidden);

inline constexpr RevealTraceEvent checkMousePositionContext{"checkMousePosition.context", false, 0.12};
struct CheckMousePositionContextFields {
    bool m_hidden = false;
    bool m_vertical = false;
    bool m_dragging = false;
    QString m_edge;
    QPointF m_mouseLocal;
    QPointF m_mouseGlobal;
    double m_revealThreshold = 0;
    double m_minimalMove = 0;
    double m_dockDelay = 0;
    bool m_dockDelayEligible = false;
    bool m_insideShelf = false;
    bool m_insideHotArea = false;
    bool m_insideWake = false;
    bool m_trackDockSize = false;
};
QString checkMousePositionContextDetails(const CheckMousePositionContextFields& fields);

inline constexpr RevealTraceEvent reverseHideEdgeState{"reverseHide.edgeState", false, 0.15};
struct ReverseHideEdgeStateFields {
    bool m_vertical = false;
    QString m_edge;
    DockPosition m_dock = DockPosition::bottom;
    bool m_edgeContact = false;
    bool m_edgeCross = false;
    bool m_hotArea = false;
    bool m_contextBlocked = false;
    bool m_interactiveBlocked = false;
    bool m_previewVisible = false;
    bool m_dragging = false;
    bool m_resize = false;
    bool m_insideShelf = false;
    bool m_screenContains = false;
    QPointF m_local;
    QPointF m_global;
    double m_threshold = 0;
    double m_verticalZone = 0;
    QRectF m_contactRect;
    // The crossed area's rectangle text; none is written "nil".
    std::optional<QString> m_crossedRect;
    QRectF m_revealHotArea;
    bool m_fullscreen = false;
};
QString reverseHideEdgeStateDetails(const ReverseHideEdgeStateFields& fields);

inline constexpr RevealTraceEvent reverseHideReveal{"reverseHide.reveal", true, 0.15};
QString reverseHideRevealDetails();

inline constexpr RevealTraceEvent reverseHideRevealBlocked{"reverseHide.reveal.blocked", false, 0.25};
QString reverseHideRevealBlockedDetails(const QRectF& hotArea, const QRectF& contactRect,
                                        const QPointF& local);

inline constexpr RevealTraceEvent verticalRevealDragging{"vertical.reveal.dragging", true, 0.15};
QString verticalRevealDraggingDetails(double speed, double mouseX, double zone);

inline constexpr RevealTraceEvent bottomRevealDragging{"bottom.reveal.dragging", true, 0.15};
QString bottomRevealDraggingDetails(double speed, double mouseY, double threshold);

// --- the pointer-activity gate ---
inline constexpr RevealTraceEvent pointerActivityGate{"pointerActivity.gate", false, 0.12};
struct PointerActivityGateFields {
    bool m_hidden = false;
    bool m_forceCheck = false;
    bool m_active = false;
    bool m_hotArea = false;
    bool m_wakeTrigger = false;
    // Written only while reverse-hide mode is on.
    bool m_reverseHideMode = false;
    bool m_reverseActive = false;
    bool m_reverseWake = false;
    bool m_reverseContact = false;
    bool m_reverseCross = false;
    bool m_fullscreen = false;
    bool m_canWake = false;
    QPointF m_location;
    QString m_screen;
    QString m_edge;
};
QString pointerActivityGateDetails(const PointerActivityGateFields& fields);

inline constexpr RevealTraceEvent pointerActivityDisabled{"pointerActivity.disabled", true, 0.15};
QString pointerActivityDisabledDetails(bool forceCheck, bool hidden);

inline constexpr RevealTraceEvent pointerActivitySkip{"pointerActivity.skip", false, 0.25};
QString pointerActivitySkipDetails(bool hidden, const QPointF& location);

} // namespace revealtrace
} // namespace kestrup
