// After a wake, the screens waking or the session becoming active again, the
// shelves' hover handling and the reveal engine's pointer monitors may be
// stale and the permission may report wrongly for a while: hold the alerts
// back, take a fresh look at the Dock, repair the shelves and restart
// pointer monitoring, with a second pass once things have settled.

#include "app/dock/dock_geometry_change_monitor.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_trace_events.h"

namespace kestrup {

namespace {

constexpr double kWakeDockRefreshDelay = 0.25;
// A wake that follows within this time replaces the earlier repair.
constexpr double kWakeRepairDelay = 0.35;
constexpr double kWakeSettlePassDelay = 0.25;

} // namespace

void AppDelegate::handleWorkspaceDidWake(const QString& notificationName) {
    m_services.m_revealEngine->clearOrdinaryDockRevealMeasurement();
    m_accessibilityRecovery->suppressPermissionAlertsAfterWake();
    m_accessibilityRecovery->resumeAccessibilityRecovery(notificationName);
    // A monitor that was never made is not running, and only a running one
    // refreshes its view of the Dock.
    if (m_dockGeometryChangeMonitor)
        m_dockGeometryChangeMonitor->scheduleAccessibilityRefresh(kWakeDockRefreshDelay);
    scheduleShelfWakeInteractionRecovery(notificationName);
}

void AppDelegate::scheduleShelfWakeInteractionRecovery(const QString& reason) {
    m_shelfWakeInteractionRecoveryWorkItem.cancel();
    const QPointer<AppDelegate> weak(this);
    m_shelfWakeInteractionRecoveryWorkItem = dispatch::runAfter(kWakeRepairDelay, [weak, reason] {
        if (!weak)
            return;
        weak->m_shelfWakeInteractionRecoveryWorkItem = {};
        if (weak->m_filesWindowController)
            weak->m_filesWindowController->repairWakeInteraction(reason);
        if (weak->m_screenshotsAndDownloadsWindowController)
            weak->m_screenshotsAndDownloadsWindowController->repairWakeInteraction(reason);
        weak->recoverMonitoringAfterWake(reason);
    });
}

void AppDelegate::recoverMonitoringAfterWake(const QString& reason) {
    RevealEngineOperations& reveal = *m_services.m_revealEngine;
    if (!reveal.shouldKeepShelvesHidden(true)) {
        reveal.disableHideModeMotionMonitoring();
        return;
    }
    const bool reverse = reveal.isReverseHideVisibleModeActive(false);
    if (reverse)
        reveal.discardReverseHideEdgeSensors(QStringLiteral("wake.recoverMonitoring.") + reason);
    const RevealTraceEvent& event = revealtrace::wakeRecoverMonitoring;
    reveal.logRevealDebugEvent(QString::fromLatin1(event.m_name), true, event.m_force,
                               event.m_minimumInterval, [&reveal, reason, reverse] {
                                   return revealtrace::wakeRecoverMonitoringDetails(
                                       reason, reveal.shelvesHidden(),
                                       settingValues().enableReverseHideModePref.get(), reverse);
                               });
    reveal.restartMouseMonitoring(std::nullopt, !reverse);

    const QPointer<AppDelegate> weak(this);
    dispatch::runAfter(kWakeSettlePassDelay, [weak, reason] {
        if (!weak)
            return;
        RevealEngineOperations& engine = *weak->m_services.m_revealEngine;
        if (!engine.shouldKeepShelvesHidden(true))
            return;
        const bool reverseNow = engine.isReverseHideVisibleModeActive(false);
        if (reverseNow)
            engine.discardReverseHideEdgeSensors(QStringLiteral("wake.recoverMonitoring.settled.") + reason);
        engine.restartMouseMonitoring(std::nullopt, !reverseNow);
    });
}

} // namespace kestrup
