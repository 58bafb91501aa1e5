#pragma once

// The engine that shows and hides the shelves beside the Dock: its state, the
// visibility decisions every other step asks first, on which screen the
// shelves stand and which screen hide mode watches, the rectangles along the
// shelves' edge and the reveal trace. The application delegate owns one.
// Everything runs on the main thread; late work is made harmless by the
// reveal identity and the per-window slide tokens, not by locks.

#include "app/preferences/dock_position_provider.h"
#include "app/reveal/reveal_edge_sensors.h"
#include "app/reveal/reveal_engine_ports.h"
#include "app/reveal/reveal_pointer_seams.h"
#include "app/reveal/reveal_show_request.h"
#include "app/reveal/reveal_trace.h"
#include "app/reveal/reveal_trace_events.h"
#include "app/reveal/reveal_types.h"
#include "platform/dispatch/dispatch.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

// Why the shelves hide: the Dock they follow, the full-screen applications,
// hide mode or reverse hide.
struct HideStateSummary {
    bool m_dockAutoHide = false;
    bool m_manualOrReverse = false;
    bool m_hiding = false;
    QStringList m_fullScreenApps;
};

// Statistics of the hide-mode pointer handling, reported every few seconds
// in debug mode.
struct HideModePointerPerfCounters {
    qint64 m_totalEvents = 0;
    qint64 m_skippedBeforeDecision = 0;
    qint64 m_skippedAfterDecision = 0;
    qint64 m_heavyEvents = 0;
    qint64 m_checkMousePositionCalls = 0;
    double m_totalProcessDuration = 0;
    double m_maxProcessDuration = 0;
    double m_totalCheckDuration = 0;
    double m_maxCheckDuration = 0;
};

// A hover dwell matched to the Dock's timing, and one where it does not apply.
struct RevealDockDwell {
    QPointF m_entry;
    double m_delay = 0;
};
struct RevealIndependentDwell {
    QPointF m_entry;
    double m_delay = 0;
    double m_tolerance = 0;
};
struct RevealPointerSample {
    QPointF m_point;
    double m_timestamp = 0; // uptime
    qint64 m_subtype = 0;
};
struct RevealHoverRegion {
    QRectF m_frame;
    QString m_edge;
    double m_threshold = 0;
};

// One application found with a full-screen window, and whether the window
// manager confirmed its full screen (else a window merely fills the screen).
struct FullScreenAppEvidence {
    QString m_appName;
    bool m_axConfirmed = false;
    bool operator==(const FullScreenAppEvidence& other) const = default;
};

// What the full-screen detection and the desktop changes ask of the reveal,
// the hide, the pointer monitoring and the application delegate. Each does
// nothing until the program installs it.
struct RevealFullScreenActions {
    std::function<void(const RevealShowRequest&)> m_showKestrup;
    // Force, and the pointer's speed (none: the standard slide).
    std::function<void(bool, std::optional<double>)> m_hideKestrupWindows;
    // A preferred screen (none: the pointer's) and whether to check at once.
    std::function<void(const std::optional<Screen>&, bool)> m_monitorMouseMovement;
    std::function<void()> m_disableHideModeMotionMonitoring;
    // Switches the Dock geometry monitor on or off by the settings.
    std::function<void()> m_updateDockGeometryMonitoring;
    // Lets the settings model rebuild its list of full-screen applications.
    std::function<void()> m_refreshDetectedFullScreenApps;
    // Closes the settings window, making it first when there is none.
    std::function<void()> m_closeSettingsWindow;
};

// --- showing and hiding the shelves ---------------------------------------------
// Which shelves a reveal shows: held once, so the execution sees the final
// choice.
struct RevealShelfSelection {
    bool m_showFiles = true;
    bool m_showScreenshots = true;
};
// A committed reveal, handed to its execution.
struct RevealShowExecution {
    QUuid m_identity;
    QString m_caller;
    std::shared_ptr<RevealShelfSelection> m_selection;
    bool m_mouseHoverCall = false;
    std::optional<double> m_startUptime; // debug mode only
    bool m_bottomInstant = false;
    std::optional<QSizeF> m_dockSizeOverride;
    double m_effectiveRevealMouseSpeed = 0;
    double m_slideDuration = 999;
    QHash<const QObject*, QRectF> m_slidingDownFrames;
};
// What the show and hide ask of pointer monitoring and the reverse-hide edge
// sensors; an empty one does nothing.
struct RevealShowHideSeams {
    std::function<void(const std::optional<Screen>& screen, bool checkNow)> m_monitorMouseMovement;
    std::function<void()> m_disableHideModeMotionMonitoring;
    // A synthetic pointer event at `location`, checked at once.
    std::function<void(const QPointF& location)> m_handleHideModePointerEvent;
    std::function<void(const QString& reason)> m_updateReverseHideEdgeSensors;
    std::function<void(const QString& reason)> m_removeReverseHideEdgeSensors;
};

// What re-applying the hiding state asks of the show and hide pipelines,
// pointer monitoring and the Dock geometry monitor; each does nothing until
// the program wires it.
struct RevealDockHiddenStateActions {
    std::function<void(const RevealShowRequest&)> m_showKestrup;
    // Force, and the pointer's speed (none: the standard slide).
    std::function<void(bool, std::optional<double>)> m_hideKestrupWindows;
    std::function<void()> m_applyFilesShelfKeepVisibleOverride;
    // A preferred screen (none: the pointer's) and whether to check at once.
    std::function<void(const std::optional<Screen>&, bool)> m_monitorMouseMovement;
    std::function<void(const std::optional<Screen>&, bool)> m_restartMouseMonitoring;
    std::function<void()> m_disableHideModeMotionMonitoring;
    std::function<void()> m_updateDockGeometryMonitoring;
};

class RevealEngine {
public:
    explicit RevealEngine(RevealEnginePorts ports = {});
    ~RevealEngine();
    RevealEngine(const RevealEngine&) = delete;
    RevealEngine& operator=(const RevealEngine&) = delete;

    // --- ports ---------------------------------------------------------------------
    void setFilesHost(RevealShelfHost* host) { m_ports.m_filesHost = host; }
    void setScreenshotsHost(RevealShelfHost* host) { m_ports.m_screenshotsHost = host; }
    RevealShelfHost* filesHost() const { return m_ports.m_filesHost; }
    RevealShelfHost* screenshotsHost() const { return m_ports.m_screenshotsHost; }

    // --- state and visibility decisions (reveal_engine_state.cpp) ------------------
    // Whether a full-screen window governs the screen the shelves stand on;
    // false for a stale state (which it clears) or a proven other screen.
    bool isFullScreenStateRelevant();
    // Whether the shelves are in hidden mode at all; drops a full-screen state
    // recorded for another screen than the shelves'.
    bool shouldKeepShelvesHidden(bool refreshDockState);
    bool isReverseHideVisibleModeActive(bool refreshDockState);
    // Whether hide mode governs the current pointer interaction, cached for
    // 0.2 s of uptime.
    bool hideModeDecisionForInteraction(bool forceRefresh);
    bool hideModeDecisionUnlessReverseHideVisible(bool forceRefresh);
    // The Dock's size for the current interaction, cached for 0.25 s.
    QSizeF dockSizeForInteraction(const Screen& screen, bool forceRefresh);
    bool areShelfWindowsReady() const;
    bool anyEnabledShelfNeedsReveal() const;
    bool shelfWindowNeedsReveal(const RevealShelfHost* host) const;
    // Re-reads the Dock's auto-hide and its replacements.
    void refreshDockAutoHideCache();
    // Drops a full-screen state whose applications are gone; true when it did.
    bool clearStaleFullScreenState(const QString& source, const std::optional<Screen>& screen = std::nullopt);
    QStringList fullScreenAppNames(const std::optional<Screen>& screen = std::nullopt);
    HideStateSummary hideStateSummary(bool refresh);
    // Empties the interaction caches (decision, Dock size, Dock screen).
    void resetPointerInteractionCaches();

    // --- screens (reveal_engine_screens.cpp) ----------------------------------------
    std::optional<Screen> shelvesScreen() const;
    std::optional<Screen> shelfTargetScreen() const;
    std::optional<Screen> hideModeTriggerScreen(const std::optional<Screen>& preferred,
                                                const QPointF& pointer);
    std::optional<Screen> triggerScreenForPoint(const QPointF& point) const;
    Screen dockScreenForInteraction(const Screen& fallback, bool forceRefresh);
    QString resolvedShelfEdge() const;
    QSet<qint64> kestrupWorkspaces() const;

    // --- edge areas and thresholds (reveal_engine_zones.cpp) ------------------------
    QRectF hideModeHotArea(const Screen& screen, const QString& edge);
    QRectF hideModeWakeZone(const Screen& screen, const QString& edge);
    QRectF hiddenEdgeApproachZone(const Screen& screen, const QString& edge);
    QList<QRectF> visibleShelfFramesOnEdge(const Screen& screen, const QString& edge) const;
    QList<QRectF> reverseHideEdgeContactRects(const Screen& screen, DockPosition position,
                                              const QString& edge) const;
    QRectF reverseHideEdgeContactUnion(const Screen& screen, DockPosition position,
                                       const QString& edge) const;
    void trackReverseHideInnerEdgeCrossing(const QPointF& pointer);
    bool isDockDelayEligible(const Screen& screen, const QString& edge);
    std::optional<double> dockRevealAnimationDuration();
    double hiddenEdgeRevealDelay(bool useDockDelay);
    bool isShelfMouseResizeActive() const;
    QString hotAreaDebugDescription(const QPointF& pointer);
    void recordHideModePointerPerf(bool skippedBeforeDecision, bool skippedAfterDecision, bool heavy,
                                   std::optional<double> checkDuration, double processDuration);
    // `currentDockPosition`, or for an unknown Dock the last orientation read.
    DockPosition geometryDockPosition() const;

    // --- the hidden-edge threshold (reveal_engine_threshold.cpp) --------------------
    double effectiveHiddenModeDetectThreshold(bool duringDrag);

    // --- the reveal trace (reveal_engine_trace.cpp) ---------------------------------
    void logRevealDebugEvent(const QString& event, bool signatureDedupe, bool force, double minimumInterval,
                             const std::function<QString()>& details);
    // An event of the catalogue, with its own limits.
    void logRevealDebugEvent(const RevealTraceEvent& event, const std::function<QString()>& details);
    QString windowTraceDescription(const RevealShelfHost* host) const;
    const RevealTraceWriter& traceWriter() const { return m_trace; }

    // --- pointer reveal: monitoring, hover timer, state machine, activity gate ------
    // (reveal_engine_pointer_*.cpp). Operations of the show and hide pipelines,
    // the edge sensors, the full-screen evidence and the shelves' menus that
    // the pointer logic calls go through `m_pointerSeams`; each does nothing
    // (or answers false) until the program wires it.
    void updatePointerThresholdsFromSensitivity();
    // The distance limit (points) and the speed limit (points per second) of
    // a still pointer at a hidden edge.
    std::pair<double, double> pointerStillnessLimits(bool independentEdge) const;
    // Points per second since the last pointer sample; none before a sample,
    // when the wall clock has not advanced, or for a result that is not finite.
    std::optional<double> currentPointerSpeed(const QPointF& location) const;
    bool matchesManualPositionScreen(bool verticalEdge, const Screen& fallback, const Screen& compared);
    // Wall-clock seconds since 1970, the clock of the pointer samples.
    double pointerEpochNow() const;

    void armHoverTimer(const Screen& screen, const QString& edge, const QString& source,
                       double requestedDelay, double revealThreshold, double speed, bool dockMatched,
                       std::optional<double> independentTolerance,
                       std::optional<std::pair<QPointF, double>> arrival,
                       std::optional<KestrupFullscreenEdgeDwell> fullscreenDwell);
    // Cancels the pending hover timer and clears the three dwell records.
    void cancelHoverTimer();
    bool isHoverTimerPending() const { return m_hoverTimerId != 0; }
    // The pending timer's fire date (uptime); none while idle.
    std::optional<double> hoverTimerFireDate() const;
    void resetHoverTimer(const QString& caller, std::optional<double> speed);
    void handleMouseEnteredBottom(const QString& caller, double speed);
    void handleMouseExitedBottom(const QString& caller, std::optional<double> speed);
    bool isPointerInsideVisibleShelf(const QString& edge, const QPointF& location, double margin) const;
    bool hasConfirmedFullScreenAppOnScreen(const Screen& screen);
    // Intake step: cancels the timer when the pointer left its region and
    // pushes it back while the pointer moves (not for a synthetic call).
    void keepHoverTimerForPointer(const QPointF& location, qint64 subtype, bool synthetic);
    // Intake step under a full-screen window: the newest sample and the dwell.
    void feedFullscreenDwell(const QPointF& location, double timestamp, qint64 subtype, const QPointF& delta);

    void checkMousePosition(const Screen& screen, std::optional<QPointF> location = std::nullopt,
                            std::optional<double> timestamp = std::nullopt, bool edgeContactCrossed = false,
                            const std::optional<QString>& edgeContactDebugRect = std::nullopt);

    bool shouldSkipHideModePointerEvent(bool forceCheck, const QPointF& location);
    bool isPointerAwayFromHiddenEdge(const QPointF& location);
    void handleHideModePointerActivity(bool forceCheck, bool edgeContactCrossed,
                                       const std::optional<QString>& edgeContactDebugRect,
                                       const QPointF& location);
    // One pointer event: `event` is none for a synthetic call.
    void handleHideModePointerEvent(bool forceCheck, qint64 subtype, bool synthetic,
                                    const std::optional<RevealPointerEvent>& event, const QPointF& location);
    void processPendingHideModePointer();
    void handleHideModeHotkey();
    void monitorMouseMovement(const std::optional<Screen>& screen, bool checkNow);
    void restartMouseMonitoring(const std::optional<Screen>& screen, bool checkNow);
    void disableHideModeMotionMonitoring();
    void installHideModeHotAreaMonitors();
    void removeHideModeHotAreaMonitors();
    void installModifierKeyMonitors();
    void removeModifierKeyMonitors();
    // Removes the monitor in `m_mouseMonitor`, the hot-area and the key
    // monitors (termination).
    void removeAllPointerMonitors();

    // Seam helpers: each runs the wired operation, or does nothing.
    void requestShowKestrup(const RevealShowRequest& request);
    void requestHideKestrupWindows(bool force, std::optional<double> speed);
    bool isShelfMenuOrPopoverOpen() const;
    bool filesShelfHasStoredItems() const;
    RevealPointerMonitors& pointerMonitors();
    void moveHoverTimerFireDate(double secondsFromNow);
    void fireHoverTimer(quint64 id);

    RevealPointerSeams m_pointerSeams;
    // Whether Alt was held when the last reveal began.
    bool m_isOptionKeyPressedAtReveal = false;
    // The pending hover timer: an identity (0 while idle), its work item,
    // fire date and the values captured when it was armed.
    quint64 m_hoverTimerId = 0;
    quint64 m_lastHoverTimerId = 0;
    double m_hoverTimerFireDate = 0;
    RevealHoverTimerCapture m_hoverTimerCapture;
    std::shared_ptr<bool> m_pointerAlive = std::make_shared<bool>(true);
    // --- full-screen detection (reveal_engine_fullscreen.cpp) ------------------------
    // One detection pass for `caller`: sets the full-screen state, then hides
    // or shows the shelves and updates the explanation.
    void checkIfAnyWindowOccupiesEntireScreen(const QString& caller);
    // The applications with an accepted full-screen window on `screen` (none:
    // the shelves'), by name; no state changes.
    QList<FullScreenAppEvidence> fullScreenAppEvidence(const std::optional<Screen>& screen = std::nullopt);
    // Drops a stale full-screen state and brings the shelves back.
    void recoverFromStaleFullScreenState(const QString& source);
    // Whether the full-screen ignore list holds `name`.
    static bool isIgnoredFullScreenApp(const std::optional<QString>& name);
    // The notice for an ignored application in full screen, once per name.
    void noticeIgnoredFullScreenApp(const QString& name);
    void setFullScreenActions(RevealFullScreenActions actions) { m_fullScreenActions = std::move(actions); }
    RevealFullScreenActions& fullScreenActions() { return m_fullScreenActions; }
    RevealWindowList& windowList() const { return *m_ports.m_windowList; }

    // --- desktop changes (reveal_engine_spaces.cpp) ---------------------------------
    void handleSpaceDidChange();
    void moveShelvesToActiveSpace(const QString& reason);
    // The detections 0.3, 0.9 and 1.8 s from now; also after a slide show.
    void rerenderAfterSpaceChange();
    // A detection now, then `next` after `delay` seconds.
    void scheduleFullScreenRecheck(std::function<void()> next, double delay);

    // --- the Dock's hidden state (reveal_engine_dock_hidden_state.cpp) ---------------
    // Re-applies the hiding state after the hide toggle, a change of the
    // Dock's auto-hide or another hide-related menu action.
    void handleDockHiddenStateLite();
    // The same after a change of the screen configuration, first forgetting
    // the per-screen state the change made stale.
    void handleDockHiddenState();
    RevealDockHiddenStateActions m_dockHiddenStateActions;

    // --- properties -----------------------------------------------------------------
    // Shelf selection and reveal requests.
    bool m_showLeftKestrupShelf = true;
    bool m_showRightKestrupShelf = true;
    bool m_isTemporarilyShowingScreenshotsOverFilesKeepVisible = false;
    std::optional<QUuid> m_activeRevealRequest;
    KestrupShelfTransitionTokens m_shelfTransitionTokens;
    QHash<const QObject*, bool> m_isAnimatingSlideUp;
    QHash<const QObject*, bool> m_isAnimatingSlideDown;
    qint64 m_showKestrupWindowsCount = 0;
    double m_showKestrupWindowsDelay = 0.2;
    double m_currentAutoHideDelay = 999;
    double m_currentAutoTimeModifier = 999;
    std::optional<KestrupDockRevealMeasurement> m_ordinaryDockRevealMeasurement;
    double m_lastFilesVisibleOverrideAppliedAt = 0;
    static constexpr double filesVisibleOverrideRefreshInterval = 0.2;

    // Dock state caches. Their timestamps are uptime, so a wall clock set
    // back never freezes a cached answer.
    bool m_cachedSystemDockAutoHideEnabled = false;
    QStringList m_cachedDockReplacementAppNames;
    std::optional<bool> m_cachedHideModeDecisionForInteraction;
    double m_cachedHideModeDecisionForInteractionTimestamp = 0;
    static constexpr double hideModeDecisionInteractionRefreshInterval = 0.2;
    std::optional<QSizeF> m_cachedDockSizeForInteraction;
    double m_cachedDockSizeForInteractionTimestamp = 0;
    static constexpr double dockSizeInteractionRefreshInterval = 0.25;
    std::optional<Screen> m_cachedDockScreenForInteraction;
    double m_cachedDockScreenForInteractionTimestamp = 0;
    std::optional<QString> m_cachedDockScreenInteractionMouseScreenID;
    static constexpr double dockScreenInteractionRefreshInterval = 0.1;

    // Full-screen state. The explanation's signature, pending work and
    // popover stay with the application delegate, which shows it.
    std::optional<quint32> m_fullScreenDetectionScreenID;

    // Pointer monitoring and pointer state.
    std::optional<quint64> m_mouseMonitor;
    qint64 m_mouseMonitorCount = 1;
    std::optional<quint64> m_hideModeHotAreaGlobalMonitor;
    std::optional<quint64> m_hideModeHotAreaLocalMonitor;
    std::optional<quint64> m_globalKeyMonitor;
    std::optional<quint64> m_localKeyMonitor;
    bool m_pendingHideModePointerActivity = false;
    QPointF m_pendingHideModePointerLocation;
    bool m_pendingHideModePointerForceCheck = false;
    std::optional<QPointF> m_lastHideModePointerEventLocation;
    std::optional<QPointF> m_lastMouseLocation;
    std::optional<double> m_lastMouseTimestamp; // epoch seconds
    bool m_resetHoverTimerOnce = false;
    double m_lastFullscreenDwellAttemptTimestamp = -1;
    std::optional<QString> m_preferredHideModeTriggerScreenDisplayName;

    // Reverse-hide edge sensors (reveal_engine_edge_sensors.cpp): placed on
    // the contact rectangles while the shelves are shown in reverse-hide
    // mode; an entry hides the shelves.
    void updateReverseHideEdgeSensors(const QString& reason);
    // Hides the sensor windows and keeps them for the next placement.
    void removeReverseHideEdgeSensors(const QString& reason);
    // Hides and destroys the sensor windows and forgets them.
    void discardReverseHideEdgeSensors(const QString& reason);
    // One sensor window, not shown; a zero window when none could be made.
    ReverseHideEdgeSensorWindow makeReverseHideEdgeSensorWindow();
    void handleReverseHideEdgeSensorEntered(const QString& source);
    void handleReverseHideEdgeSensorExited(const QString& source);
    RevealEdgeSensorWindows& edgeSensorWindows();
    // Null: the platform's sensor windows, made on first use.
    std::shared_ptr<RevealEdgeSensorWindows> m_edgeSensorWindows;
    std::optional<quint64> m_reverseHideEdgeSensorWindow;
    std::shared_ptr<ReverseHideEdgeSensorView> m_reverseHideEdgeSensorView;
    QRectF m_reverseHideEdgeSensorFrame;
    QList<ReverseHideEdgeSensorWindow> m_reverseHideEdgeSensorWindows;
    QList<QRectF> m_reverseHideEdgeSensorFrames;
    bool m_pendingReverseHideEdgeContactCrossed = false;
    std::optional<QString> m_pendingReverseHideEdgeContactSource;
    std::optional<QString> m_pendingReverseHideEdgeContactDebugRect;
    std::optional<QPointF> m_pendingReverseHideEdgeContactLocation;
    bool m_reverseHideRevealRequiresHotAreaExit = false;
    bool m_reverseHideEdgeContactRequiresExitBeforeTrigger = false;
    static constexpr double reverseHideEdgeContactSamplingTolerance = 0;

    // Hover timing.
    dispatch::WorkItem m_hoverTimer;
    bool m_isHoveringLongEnough = false;
    bool m_isHoveringInBottomArea = false;
    double m_hoverDurationThreshold = 0.3;
    std::optional<RevealDockDwell> m_dockRevealDwell;
    std::optional<RevealIndependentDwell> m_independentRevealDwell;
    std::optional<KestrupFullscreenEdgeDwell> m_fullscreenRevealDwell;
    std::optional<RevealPointerSample> m_latestFullscreenPointerSample;
    std::optional<RevealHoverRegion> m_hoverRevealRegion;

    // Hot areas and pointer thresholds.
    double m_speedThreshold = 1250;
    double m_minimalMovementThreshold = 1;
    static constexpr double hideModeFarPointerDecisionRefreshInterval = 0.45;
    HideModePointerPerfCounters m_hideModePointerPerfCounters;
    double m_hideModePointerPerfLastLogAt = 0; // uptime; 0: no report yet
    static constexpr double hideModePointerPerfLogInterval = 4;

    // Space changes.
    dispatch::WorkItem m_spaceSettleRecheckWorkItem;
    dispatch::WorkItem m_spaceLateSettleRecheckWorkItem;

    // Full-screen detection and desktop changes: whether the last pass saw an
    // application of the user's ignore list, and the pending debounced pass.
    bool m_excludedFullScreenAppFound = false;
    dispatch::WorkItem m_debounceWorkItem;

    // --- showing and hiding the shelves (reveal_engine_show.cpp,
    // reveal_engine_slide.cpp, reveal_engine_hide.cpp) ---------------------------
    // The one entry point that reveals the shelves.
    void showKestrup(const RevealShowRequest& request);
    // Reduces the selection to the shelves that can be shown; false refuses.
    bool adjustShelfSelection(bool& showFiles, bool& showScreenshots, const QString& caller);
    std::optional<QSizeF>
    dockSizeOverrideForReveal(bool dockDelayPaced, bool instantShow, bool superInstantShow,
                              const std::optional<KestrupDockRevealMeasurement>& measurement);
    // Runs a committed reveal unless a newer reveal or a hide replaced it.
    void executeShow(const RevealShowExecution& execution);
    void completeShow(const QUuid& identity, const QString& caller);
    // The on-screen frame the shelf window belongs at.
    QRectF currentShelfFrame(const RevealShelfHost* host) const;
    // Moves every invisible shelf window to its off-screen frame.
    void parkHiddenShelvesOffscreen();
    void resetAutoHideRevealReadability();
    // 999: no duration given (from the pointer speed, or 0.15 s down); 0: no
    // animation.
    void slideUpWindow(RevealShelfHost* host, const std::optional<QRectF>& startFrame, double mouseSpeed,
                       double slideUpAnimationDelay);
    void slideDownWindow(RevealShelfHost* host, const QString& name, double slideDownAnimationDelay);
    // A fifth of the shelf on screen at its edge, during a drag.
    void applyShelfPeek(RevealShelfHost* host);
    void peekShelvesOnDragStart();
    void hideKestrupWindows(bool force, std::optional<double> mouseSpeed);
    // Keeps the Files shelf up for its items and hides only the other shelf.
    void applyFilesShelfKeepVisibleOverride();
    void hideScreenshotsShelfImmediately();
    RevealShowHideSeams m_showHideSeams;
    static constexpr double shelfPeekFraction = 0.2;

private:
    QList<RevealShelfHost*> shelfHosts() const;
    void showShelfWindows(RevealShelfSelection& selection, bool keepHidden,
                          const std::optional<QSizeF>& dockSizeOverride,
                          QList<RevealShelfHost*>& slideUpList);
    // The animation group's body of a reveal: each window of the list slides
    // up, from the frame it was sliding down at when it has one.
    void slideUpShelfWindows(const QList<RevealShelfHost*>& slideUpList,
                             const QHash<const QObject*, QRectF>& slidingDownFrames, double mouseSpeed,
                             double slideDuration);
    void finishSlideUp(RevealShelfHost* host, const QUuid& token, const QRectF& target);
    void finishSlideDown(RevealShelfHost* host, const QUuid& token, const QString& name);
    // One slide of the window's frame towards `destination`; `completion`
    // runs once when it ended.
    void runSlideAnimation(RevealShelfHost* host, const QRectF& destination, double duration,
                           std::function<void()> completion);
    // The frame of the screen that holds the centre of `frame`, else the
    // window's screen, else the main screen, else the zero rectangle.
    QRectF slideScreenFrame(const RevealShelfHost* host, const QRectF& frame) const;
    void storeRestingFrame(RevealShelfHost* host, const QRectF& frame);
    // Seconds since 1970, as the pointer samples are stamped.
    double epochNow() const;
    // Gone with the engine: late work and completions check it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);

public:
private:
    double uptime() const;
    DockUtilities& dock() const;
    std::optional<QPointF> pointerLocation() const;
    // `isFullScreenStateRelevant`, dropping the state when it proves another
    // screen if `dropOnOtherScreen`.
    bool fullScreenRelevance(bool dropOnOtherScreen);
    std::optional<Screen> connectedScreenNamed(const std::optional<QString>& name) const;
    std::optional<Screen> manualScreen() const;
    // Whether the shelves stand on a side edge, recording the edge resolved
    // for the Dock's current position.
    bool effectiveShelfDockPosition();
    // The edge for the Dock's position in the automatic edge mode, else the
    // stored edge; recorded as the current shelf edge.
    QString resolveEdgeForDock();

    // The rule for one window of a detection pass or of the silent scan.
    struct FullScreenPass;
    void evaluateFullScreenCandidate(FullScreenPass& pass, const WindowInfo& info);
    void runFullScreenFollowUp(const QString& caller, const Screen& screen, bool previousFound,
                               const QMap<QString, bool>& evidence);
    // The engine's life, for work that must not outlive it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    RevealFullScreenActions m_fullScreenActions;

    RevealEnginePorts m_ports;
    RevealTraceWriter m_trace;
};

} // namespace kestrup
