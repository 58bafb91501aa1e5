#include "app/reveal/reveal_trace_events.h"

#include "app/dock/dock_utilities.h"
#include "app/dock/shelf_placement_queries.h"
#include "app/reveal/reveal_trace.h"

namespace kestrup::revealtrace {

namespace {

// Joins "key:value" fields with single spaces.
class Fields {
public:
    Fields& text(const char* fixed) {
        separate();
        m_text += QLatin1String(fixed);
        return *this;
    }
    Fields& add(const char* key, const QString& value) {
        separate();
        m_text += QLatin1String(key) + QLatin1Char(':') + value;
        return *this;
    }
    Fields& flag(const char* key, bool value) { return add(key, traceBool(value)); }
    Fields& fixed2(const char* key, double value) { return add(key, traceFixed2(value)); }
    Fields& fixed3(const char* key, double value) { return add(key, traceFixed3(value)); }
    Fields& number(const char* key, double value) { return add(key, traceNumber(value)); }
    Fields& point(const char* key, const QPointF& value) { return add(key, tracePoint(value)); }
    Fields& rect(const char* key, const QRectF& value) { return add(key, traceRect(value)); }
    Fields& rects(const char* key, const QList<QRectF>& value) {
        return add(key, rectListDescription(value));
    }
    // A text that follows the fields after one space, as it is.
    Fields& tail(const QString& value) {
        separate();
        m_text += value;
        return *this;
    }
    QString done() { return m_text; }

private:
    void separate() {
        if (!m_text.isEmpty())
            m_text += QLatin1Char(' ');
    }
    QString m_text;
};

} // namespace

QString decisionResultUserEnabledDetails(bool forceRefresh) {
    return Fields().text("mode:userEnabled").flag("forceRefresh", forceRefresh).text("result:true").done();
}

QString decisionResultRefreshedDetails(bool forceRefresh, bool result) {
    return Fields().text("mode:refreshed").flag("forceRefresh", forceRefresh).flag("result", result).done();
}

QString decisionCachedDetails(double age, bool result) {
    return Fields().fixed3("age", age).flag("result", result).done();
}

QString showRequestDetails(const ShowRequestFields& f) {
    return Fields()
        .add("caller", f.m_caller)
        .flag("instant", f.m_instant)
        .flag("superInstant", f.m_superInstant)
        .flag("hover", f.m_hover)
        .flag("hidden", f.m_hidden)
        .flag("ignoreHidden", f.m_ignoreHidden)
        .fixed2("mouseSpeed", f.m_mouseSpeed)
        .fixed2("effectiveSpeed", f.m_effectiveSpeed)
        .flag("leftStored", f.m_leftStored)
        .flag("rightStored", f.m_rightStored)
        .done();
}

QString showSkipNoEnabledShelvesDetails(const QString& caller, bool showFiles, bool showScreenshots) {
    return Fields()
        .text("reason:noEnabledShelves")
        .add("caller", caller)
        .flag("showFiles", showFiles)
        .flag("showScreenshots", showScreenshots)
        .done();
}

QString showSkipAlreadyVisibleDetails(const QString& caller) {
    return Fields().text("reason:alreadyVisible").add("caller", caller).text("filesOnlyExpand:false").done();
}

QString showRecoveryDetails(const QString& caller, bool hidden, bool filesVisible, bool screenshotsVisible) {
    return Fields()
        .add("caller", caller)
        .flag("hidden", hidden)
        .flag("filesVisible", filesVisible)
        .flag("screenshotsVisible", screenshotsVisible)
        .done();
}

QString showSelectionDetails(const QString& caller, bool leftLocal, bool rightLocal, bool expandFilesOnly,
                             bool resetBoth, const QString& positionMode, const QString& edge) {
    return Fields()
        .add("caller", caller)
        .flag("leftLocal", leftLocal)
        .flag("rightLocal", rightLocal)
        .flag("expandFilesOnly", expandFilesOnly)
        .flag("resetBoth", resetBoth)
        .add("positionMode", positionMode)
        .add("edge", edge)
        .done();
}

QString showSelectionAdjustedDetails(const QString& caller, bool requestedFiles, bool requestedScreenshots,
                                     bool filesAvailable, bool screenshotsAvailable) {
    // The final choice is what can be shown, whatever was asked.
    return Fields()
        .add("caller", caller)
        .flag("requestedFiles", requestedFiles)
        .flag("requestedScreenshots", requestedScreenshots)
        .flag("filesAvailable", filesAvailable)
        .flag("screenshotsAvailable", screenshotsAvailable)
        .flag("finalFiles", filesAvailable)
        .flag("finalScreenshots", screenshotsAvailable)
        .done();
}

QString showDelayDetails(const QString& caller, double resolvedDelay, double currentAutoHideDelay,
                         double currentAutoTimeModifier, bool hover, bool hovering, double kestrupOffset) {
    return Fields()
        .add("caller", caller)
        .fixed3("resolvedDelay", resolvedDelay)
        .fixed3("currentAutoHideDelay", currentAutoHideDelay)
        .fixed3("currentAutoTimeModifier", currentAutoTimeModifier)
        .flag("hover", hover)
        .flag("hovering", hovering)
        .fixed3("kestrupOffset", kestrupOffset)
        .done();
}

QString showExecuteDetails(const QString& caller, double delayElapsed, bool dragging, bool leftLocal,
                           bool rightLocal) {
    return Fields()
        .add("caller", caller)
        .fixed3("delayElapsed", delayElapsed)
        .flag("dragging", dragging)
        .flag("leftLocal", leftLocal)
        .flag("rightLocal", rightLocal)
        .done();
}

QString showWindowFilesDetails(bool visible, bool slideDownInFlight, bool visibleButOffscreen,
                               bool dragging) {
    return Fields()
        .text("shelf:files")
        .text("needsSlideUp:true")
        .flag("visible", visible)
        .flag("slideDownInFlight", slideDownInFlight)
        .flag("visibleButOffscreen", visibleButOffscreen)
        .flag("dragging", dragging)
        .done();
}

QString showWindowScreenshotsDetails(bool visible, bool slideDownInFlight, bool visibleButOffscreen) {
    return Fields()
        .text("shelf:screenshots")
        .text("needsSlideUp:true")
        .flag("visible", visible)
        .flag("slideDownInFlight", slideDownInFlight)
        .flag("visibleButOffscreen", visibleButOffscreen)
        .done();
}

QString showCompleteDetails(const QString& caller, bool hidden, bool filesVisible, bool screenshotsVisible,
                            bool hoverActive, const QString& hotAreaDescription) {
    return Fields()
        .add("caller", caller)
        .flag("hidden", hidden)
        .flag("filesVisible", filesVisible)
        .flag("screenshotsVisible", screenshotsVisible)
        .flag("hoverActive", hoverActive)
        .tail(hotAreaDescription)
        .done();
}

QString hideSkipDetails(const HideSkipFields& f) {
    return Fields()
        .text("reason:shelfWindowsNotReady")
        .flag("showFiles", f.m_showFiles)
        .flag("filesLaunchComplete", f.m_filesLaunchComplete)
        .flag("filesController", f.m_filesController)
        .flag("filesWindow", f.m_filesWindow)
        .flag("showScreenshots", f.m_showScreenshots)
        .flag("screenshotsController", f.m_screenshotsController)
        .flag("screenshotsWindow", f.m_screenshotsWindow)
        .done();
}

QString hideBeginDetails(const QString& caller, bool hidden, bool hovering, std::optional<double> speed) {
    return Fields()
        .add("caller", caller)
        .flag("hidden", hidden)
        .flag("hovering", hovering)
        .fixed2("speed", speed.value_or(-1.0))
        .done();
}

QString motionMonitoringDisablePreserveReverseHideDetails(bool hidden, bool reverseHide) {
    return Fields().flag("hidden", hidden).flag("reverseHide", reverseHide).done();
}

QString wakeRecoverMonitoringDetails(const QString& source, bool hidden, bool reverseHide,
                                     bool rebuildSensor) {
    return Fields()
        .add("source", source)
        .flag("hidden", hidden)
        .flag("reverseHide", reverseHide)
        .flag("rebuildSensor", rebuildSensor)
        .done();
}

QString edgeSensorUpdateDetails(const QString& source, const QString& edge, const QList<QRectF>& frames,
                                bool pointerInside, bool awaitingExit, bool revealWithDock) {
    return Fields()
        .add("source", source)
        .add("edge", edge)
        .rects("frames", frames)
        .flag("pointerInside", pointerInside)
        .flag("awaitingExit", awaitingExit)
        .flag("revealWithDock", revealWithDock)
        .done();
}

QString edgeSensorRemoveDetails(const QString& source, const QList<QRectF>& frames) {
    return Fields().add("source", source).rects("frames", frames).done();
}

QString edgeSensorDiscardDetails(const QString& source, const QList<QRectF>& frames, bool visible) {
    return Fields().add("source", source).rects("frames", frames).flag("visible", visible).done();
}

QString edgeSensorEnterDetails(const QString& source, const QString& edge, const QPointF& local,
                               const QRectF& contactRect) {
    return Fields()
        .add("source", source)
        .add("edge", edge)
        .add("local", traceRealPoint(local))
        .rect("contactRect", contactRect)
        .text("speedIgnored:true")
        .done();
}

QString edgeSensorEnterBlockedDetails(const QString& source, const QPointF& location,
                                      const QRectF& contactRect) {
    return Fields()
        .text("reason:awaitingEdgeExit")
        .add("source", source)
        .point("location", location)
        .rect("contactRect", contactRect)
        .done();
}

QString edgeSensorEnterSkipDetails(const QString& source, const QPointF& location,
                                   const QList<QRectF>& contactRects, bool revealWithDock) {
    return Fields()
        .text("reason:pointerOutsideContact")
        .add("source", source)
        .point("location", location)
        .rects("contactRects", contactRects)
        .flag("revealWithDock", revealWithDock)
        .done();
}

QString edgeSensorRearmedDetails(const QString& source, const QPointF& location,
                                 const QList<QRectF>& frames) {
    return Fields().add("source", source).point("location", location).rects("frames", frames).done();
}

QString edgeTriggerEvaluateDetails(double speed, double dockDelay, bool useDockDelay) {
    return Fields()
        .text("source:edge sensor")
        .text("distance:0.000")
        .fixed2("speed", speed)
        .fixed3("dockDelay", dockDelay)
        .flag("useDockDelay", useDockDelay)
        .text("action:hideOnEdgeContact")
        .done();
}

QString hideEdgeContactDetails(double speed) {
    return Fields().text("source:edge sensor").fixed2("speed", speed).done();
}

QString hoverTimerArmDetails(const QString& source, double delay, double speed, const QString& edge,
                             double threshold, std::optional<double> motionGap,
                             std::optional<double> angleLimit) {
    return Fields()
        .add("source", source)
        .fixed3("delay", delay)
        .fixed2("speed", speed)
        .add("edge", edge)
        .number("threshold", threshold)
        .flag("pressure", motionGap.has_value())
        .number("motionGap", motionGap.value_or(-1.0))
        .number("angleLimit", angleLimit.value_or(-1.0))
        .done();
}

QString hoverTimerKeepExistingDetails(const QString& source, double requestedDelay) {
    return Fields()
        .add("source", source)
        .fixed3("requestedDelay", requestedDelay < 0 ? 0.0 : requestedDelay)
        .done();
}

QString hoverTimerFireDetails(const QString& source, double speed) {
    return Fields().add("source", source).fixed2("speed", speed).done();
}

QString hoverTimerRejectStoppedFullscreenMotionDetails(double age, double limit) {
    return Fields().number("age", age).number("limit", limit).done();
}

QString hoverTimerResetDetails(const QString& caller, bool hovering) {
    return Fields().add("caller", caller).flag("hovering", hovering).done();
}

QString revealBeginDetails(const QString& source, double speed, bool hidden, bool hovering,
                           const QString& hotAreaDescription) {
    return Fields()
        .add("source", source)
        .fixed2("speed", speed)
        .flag("hidden", hidden)
        .flag("hovering", hovering)
        .tail(hotAreaDescription)
        .done();
}

QString revealBlockedDetails(const QString& source) {
    return Fields().text("reason:optionKey").add("source", source).done();
}

QString checkSkipUnhidingInProgressDetails(bool hidden) {
    return Fields().text("reason:unhidingInProgress").flag("hidden", hidden).done();
}

QString checkSkipHideModeOffDetails(bool hidden) {
    return Fields().text("reason:hideModeOff").flag("hidden", hidden).done();
}

QString checkSkipShelfMouseResizeDetails(bool hidden) {
    return Fields().text("reason:shelfMouseResize").flag("hidden", hidden).done();
}

QString checkMousePositionContextDetails(const CheckMousePositionContextFields& f) {
    return Fields()
        .flag("hidden", f.m_hidden)
        .flag("vertical", f.m_vertical)
        .flag("dragging", f.m_dragging)
        .add("edge", f.m_edge)
        .point("mouseLocal", f.m_mouseLocal)
        .point("mouseGlobal", f.m_mouseGlobal)
        .fixed2("revealThreshold", f.m_revealThreshold)
        .fixed2("minimalMove", f.m_minimalMove)
        .fixed3("dockDelay", f.m_dockDelay)
        .flag("dockDelayEligible", f.m_dockDelayEligible)
        .flag("insideShelf", f.m_insideShelf)
        .flag("insideHotArea", f.m_insideHotArea)
        .flag("insideWake", f.m_insideWake)
        .flag("trackDockSize", f.m_trackDockSize)
        .done();
}

QString reverseHideEdgeStateDetails(const ReverseHideEdgeStateFields& f) {
    return Fields()
        .flag("vertical", f.m_vertical)
        .add("edge", f.m_edge)
        .add("dock", dockPositionName(f.m_dock))
        .flag("edgeContact", f.m_edgeContact)
        .flag("edgeCross", f.m_edgeCross)
        .flag("hotArea", f.m_hotArea)
        .flag("contextBlocked", f.m_contextBlocked)
        .flag("interactiveBlocked", f.m_interactiveBlocked)
        .flag("previewVisible", f.m_previewVisible)
        .flag("dragging", f.m_dragging)
        .flag("resize", f.m_resize)
        .flag("insideShelf", f.m_insideShelf)
        .flag("screenContains", f.m_screenContains)
        .point("local", f.m_local)
        .point("global", f.m_global)
        .fixed2("threshold", f.m_threshold)
        .fixed2("verticalZone", f.m_verticalZone)
        .rect("contactRect", f.m_contactRect)
        .add("crossedRect", f.m_crossedRect.value_or(QStringLiteral("nil")))
        .rect("revealHotArea", f.m_revealHotArea)
        .flag("fullscreen", f.m_fullscreen)
        .done();
}

QString reverseHideRevealDetails() {
    return QStringLiteral("insideHotArea:false");
}

QString reverseHideRevealBlockedDetails(const QRectF& hotArea, const QRectF& contactRect,
                                        const QPointF& local) {
    return Fields()
        .text("reason:awaitingHotAreaExit")
        .rect("hotArea", hotArea)
        .rect("contactRect", contactRect)
        .point("local", local)
        .done();
}

QString verticalRevealDraggingDetails(double speed, double mouseX, double zone) {
    return Fields().fixed2("speed", speed).fixed2("mouseX", mouseX).fixed2("zone", zone).done();
}

QString bottomRevealDraggingDetails(double speed, double mouseY, double threshold) {
    return Fields().fixed2("speed", speed).fixed2("mouseY", mouseY).fixed2("threshold", threshold).done();
}

QString pointerActivityGateDetails(const PointerActivityGateFields& f) {
    Fields fields;
    fields.flag("hidden", f.m_hidden)
        .flag("forceCheck", f.m_forceCheck)
        .flag("active", f.m_active)
        .flag("hotArea", f.m_hotArea)
        .flag("wakeTrigger", f.m_wakeTrigger);
    if (f.m_reverseHideMode) {
        fields.flag("reverseActive", f.m_reverseActive)
            .flag("reverseWake", f.m_reverseWake)
            .flag("reverseContact", f.m_reverseContact)
            .flag("reverseCross", f.m_reverseCross)
            .flag("fullscreen", f.m_fullscreen);
    }
    return fields.flag("canWake", f.m_canWake)
        .point("location", f.m_location)
        .add("screen", f.m_screen)
        .add("edge", f.m_edge)
        .done();
}

QString pointerActivityDisabledDetails(bool forceCheck, bool hidden) {
    return Fields().text("reason:hideModeOff").flag("forceCheck", forceCheck).flag("hidden", hidden).done();
}

QString pointerActivitySkipDetails(bool hidden, const QPointF& location) {
    return Fields()
        .text("reason:outsideWakeAndInactive")
        .flag("hidden", hidden)
        .point("location", location)
        .done();
}

} // namespace kestrup::revealtrace
