// Normal termination: background activity stops in a fixed order, so that
// nothing fires into a half-destroyed process, and the run is recorded as
// ended normally. A self-restart ends the process without these steps.

#include "app/dock/dock_geometry_change_monitor.h"
#include "app/lifecycle/app_delegate.h"

namespace kestrup {

void AppDelegate::applicationWillTerminate() {
    // The gate cancels its re-check and drops the pending alert.
    m_accessibilityRecovery->shutdown();
    clearScreenParametersBreadcrumb(QStringLiteral("normal-termination"));
    m_deferredDockGeometryRelayoutWorkItem.cancel();
    m_deferredDockGeometryRelayoutWorkItem = {};
    cancelIgnoredMagnificationSettleChecks();
    dockGeometryChangeMonitor().stop();
    if (m_spaceChangeObserver)
        m_services.m_systemEvents->removeObserver(*m_spaceChangeObserver);
    if (m_mouseMonitor)
        m_services.m_revealEngine->removeEventMonitor(*m_mouseMonitor);
    m_services.m_revealEngine->stopHideModePointerMonitors();
    if (m_dockObserver)
        m_services.m_systemEvents->removeObserver(*m_dockObserver);
    if (m_globalKeyMonitor)
        m_services.m_revealEngine->removeEventMonitor(*m_globalKeyMonitor);
    if (m_localKeyMonitor)
        m_services.m_revealEngine->removeEventMonitor(*m_localKeyMonitor);
    m_services.m_revealEngine->removeModifierKeyMonitors();
    if (m_services.m_stopFinderSyncExtension)
        m_services.m_stopFinderSyncExtension();
}

} // namespace kestrup
