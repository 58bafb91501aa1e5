// Placeholders of the Dock routing, wake and screen-change operations, so the
// delegate links before their topic files land; each does nothing. Remove
// this file when app_delegate_dock_geometry.cpp, app_delegate_wake.cpp and
// app_delegate_screen_parameters.cpp exist.

#include "app/lifecycle/app_delegate.h"

namespace kestrup {

void AppDelegate::updateDockGeometryMonitoring() {}

void AppDelegate::cancelIgnoredMagnificationSettleChecks() {
    for (dispatch::WorkItem& item : m_ignoredDockMagnificationSettleWorkItems)
        item.cancel();
    m_ignoredDockMagnificationSettleWorkItems.clear();
}

void AppDelegate::handleDockGeometryChange(const DockGeometryChange& change) {
    Q_UNUSED(change);
}

void AppDelegate::handleWorkspaceDidWake(const QString& notificationName) {
    m_accessibilityRecovery->resumeAccessibilityRecovery(notificationName);
}

void AppDelegate::recoverMonitoringAfterWake(const QString& reason) {
    Q_UNUSED(reason);
}

void AppDelegate::handleScreenParametersNotification() {}

} // namespace kestrup
