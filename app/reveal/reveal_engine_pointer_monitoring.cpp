// Pointer monitoring of hide mode: starting, restarting and stopping it, the
// event monitors, the intake that coalesces bursts of pointer events into
// one queued evaluation, and the hide-mode hotkey.

#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

namespace kestrup {

namespace {

constexpr double kFixedRevealSpeed = 250;

} // namespace

RevealPointerMonitors& RevealEngine::pointerMonitors() {
    if (!m_pointerSeams.m_monitors)
        m_pointerSeams.m_monitors = createPlatformPointerMonitors();
    return *m_pointerSeams.m_monitors;
}

void RevealEngine::monitorMouseMovement(const std::optional<Screen>& screen, bool checkNow) {
    resetPointerInteractionCaches();
    const RevealModuleValues& values = revealModuleValues();
    if (!hideModeDecisionForInteraction(true)) {
        disableHideModeMotionMonitoring();
        if (values.m_isKestrupHidden)
            requestShowKestrup({true, true, false, true, QStringLiteral("monitorMouseMovement_nonHideMode"),
                                kFixedRevealSpeed, true});
        return;
    }
    const std::optional<Screen> trigger =
        hideModeTriggerScreen(screen, pointerLocation().value_or(QPointF()));
    if (!trigger) {
        logMessage(QStringLiteral("Error: could not identify the screen for mouse monitoring."),
                   LogMessageType::error);
        return;
    }
    logMessage(QStringLiteral("Starting to monitor mouse now on screen: ") + trigger->m_localizedName +
               QStringLiteral(" --> ") + pointerLogNumber(trigger->m_frame.y()));
    if (isReverseHideVisibleModeActive(false)) {
        removeHideModeHotAreaMonitors();
        installModifierKeyMonitors();
        if (m_pointerSeams.m_updateReverseHideEdgeSensors)
            m_pointerSeams.m_updateReverseHideEdgeSensors(
                QStringLiteral("monitorMouseMovement.visibleReverseHide"));
        return;
    }
    installHideModeHotAreaMonitors();
    installModifierKeyMonitors();
    if (m_pointerSeams.m_updateReverseHideEdgeSensors)
        m_pointerSeams.m_updateReverseHideEdgeSensors(QStringLiteral("monitorMouseMovement"));
    if (checkNow) {
        if (const std::optional<QPointF> pointer = pointerLocation())
            handleHideModePointerEvent(!values.m_isKestrupHidden, 0, true, std::nullopt, *pointer);
    }
}

void RevealEngine::restartMouseMonitoring(const std::optional<Screen>& screen, bool checkNow) {
    cancelHoverTimer();
    m_latestFullscreenPointerSample.reset();
    m_preferredHideModeTriggerScreenDisplayName.reset();
    m_pendingHideModePointerActivity = false;
    m_pendingHideModePointerForceCheck = false;
    monitorMouseMovement(screen, checkNow);
}

void RevealEngine::disableHideModeMotionMonitoring() {
    if (m_pointerSeams.m_resetAutoHideRevealReadability)
        m_pointerSeams.m_resetAutoHideRevealReadability();
    const bool preserve = isReverseHideVisibleModeActive(false);
    removeHideModeHotAreaMonitors();
    cancelHoverTimer();
    m_preferredHideModeTriggerScreenDisplayName.reset();
    m_pendingHideModePointerActivity = false;
    m_pendingHideModePointerForceCheck = false;
    m_pendingReverseHideEdgeContactCrossed = false;
    m_pendingReverseHideEdgeContactSource.reset();
    m_pendingReverseHideEdgeContactDebugRect.reset();
    m_pendingReverseHideEdgeContactLocation.reset();
    m_lastHideModePointerEventLocation.reset();
    m_reverseHideRevealRequiresHotAreaExit = false;
    m_reverseHideEdgeContactRequiresExitBeforeTrigger = false;
    if (preserve) {
        installModifierKeyMonitors();
        logRevealDebugEvent(revealtrace::motionMonitoringDisablePreserveReverseHide, [] {
            return revealtrace::motionMonitoringDisablePreserveReverseHideDetails(
                revealModuleValues().m_isKestrupHidden, settingValues().enableReverseHideModePref.get());
        });
        if (m_pointerSeams.m_updateReverseHideEdgeSensors)
            m_pointerSeams.m_updateReverseHideEdgeSensors(
                QStringLiteral("disableHideModeMotionMonitoring.preserveReverseHide"));
        return;
    }
    if (m_pointerSeams.m_removeReverseHideEdgeSensors)
        m_pointerSeams.m_removeReverseHideEdgeSensors(QStringLiteral("disableHideModeMotionMonitoring"));
    removeModifierKeyMonitors();
}

void RevealEngine::installHideModeHotAreaMonitors() {
    const auto handler = [alive = std::weak_ptr<bool>(m_pointerAlive),
                          this](const RevealPointerEvent& event) {
        if (!alive.lock())
            return;
        // Where the pointer is now, not where the event saw it.
        const std::optional<QPointF> location = pointerLocation();
        if (location)
            handleHideModePointerEvent(false, event.m_subtype, false, event, *location);
    };
    if (!m_hideModeHotAreaGlobalMonitor)
        m_hideModeHotAreaGlobalMonitor = pointerMonitors().addGlobalPointerMonitor(handler);
    if (!m_hideModeHotAreaLocalMonitor)
        m_hideModeHotAreaLocalMonitor = pointerMonitors().addLocalPointerMonitor(handler);
}

void RevealEngine::removeHideModeHotAreaMonitors() {
    m_latestFullscreenPointerSample.reset();
    for (std::optional<quint64>* slot : {&m_hideModeHotAreaGlobalMonitor, &m_hideModeHotAreaLocalMonitor}) {
        if (*slot) {
            pointerMonitors().removeMonitor(**slot);
            slot->reset();
        }
    }
}

void RevealEngine::installModifierKeyMonitors() {
    if (m_globalKeyMonitor)
        return;
    const auto handler = [alive = std::weak_ptr<bool>(m_pointerAlive), this] {
        if (alive.lock())
            handleHideModeHotkey();
    };
    m_globalKeyMonitor = pointerMonitors().addGlobalFlagsMonitor(handler);
    m_localKeyMonitor = pointerMonitors().addLocalFlagsMonitor(handler);
}

void RevealEngine::removeModifierKeyMonitors() {
    for (std::optional<quint64>* slot : {&m_globalKeyMonitor, &m_localKeyMonitor}) {
        if (*slot) {
            pointerMonitors().removeMonitor(**slot);
            slot->reset();
        }
    }
}

void RevealEngine::removeAllPointerMonitors() {
    if (m_mouseMonitor) {
        pointerMonitors().removeMonitor(*m_mouseMonitor);
        m_mouseMonitor.reset();
    }
    removeHideModeHotAreaMonitors();
    removeModifierKeyMonitors();
}

void RevealEngine::handleHideModePointerEvent(bool forceCheck, qint64 subtype, bool synthetic,
                                              const std::optional<RevealPointerEvent>& event,
                                              const QPointF& location) {
    const RevealModuleValues& values = revealModuleValues();
    if (values.m_fullScreenWindowFound && event && values.m_isKestrupHidden &&
        event->m_type == RevealPointerEventType::mouseMoved)
        feedFullscreenDwell(location, event->m_timestamp, event->m_subtype, event->m_delta);
    if (shouldSkipHideModePointerEvent(forceCheck, location)) {
        m_lastHideModePointerEventLocation = location;
        m_lastMouseLocation = location;
        m_lastMouseTimestamp = pointerEpochNow();
        return;
    }
    keepHoverTimerForPointer(location, subtype, synthetic);
    trackReverseHideInnerEdgeCrossing(location);
    m_pendingHideModePointerLocation = location;
    m_pendingHideModePointerForceCheck = m_pendingHideModePointerForceCheck || forceCheck;
    if (m_pendingHideModePointerActivity)
        return;
    m_pendingHideModePointerActivity = true;
    dispatch::runSoon([alive = std::weak_ptr<bool>(m_pointerAlive), this] {
        if (alive.lock())
            processPendingHideModePointer();
    });
}

void RevealEngine::processPendingHideModePointer() {
    // Monitoring stopped since the evaluation was queued.
    if (!m_pendingHideModePointerActivity)
        return;
    m_pendingHideModePointerActivity = false;
    const QPointF location = m_pendingHideModePointerLocation;
    const bool force = m_pendingHideModePointerForceCheck;
    const bool crossed = m_pendingReverseHideEdgeContactCrossed;
    const std::optional<QString> debugRect = m_pendingReverseHideEdgeContactDebugRect;
    const std::optional<QPointF> contactLocation = m_pendingReverseHideEdgeContactLocation;
    m_pendingHideModePointerForceCheck = false;
    m_pendingReverseHideEdgeContactCrossed = false;
    m_pendingReverseHideEdgeContactSource.reset();
    m_pendingReverseHideEdgeContactDebugRect.reset();
    m_pendingReverseHideEdgeContactLocation.reset();
    const QPointF position = crossed && contactLocation ? *contactLocation : location;
    handleHideModePointerActivity(force, crossed, debugRect, position);
}

void RevealEngine::handleHideModeHotkey() {
    if (!settingValues().enableRevealKestrupTempHotkeyPref.get())
        return;
    if (!isHideModeHotkeyHeld(pointerMonitors().keyboardModifiers()))
        return;
    if (!hideModeDecisionForInteraction(true))
        return;
    const std::optional<QPointF> pointer = pointerLocation();
    if (const std::optional<Screen> screen = hideModeTriggerScreen(std::nullopt, pointer.value_or(QPointF())))
        checkMousePosition(*screen);
    requestShowKestrup(
        {false, true, false, false, QStringLiteral("hideModeHotkey"), kFixedRevealSpeed, false});
}

} // namespace kestrup
