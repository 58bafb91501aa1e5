// The delegate's watch on the session: Space changes, applications launching
// and quitting, sleep and wake, session changes and screen changes, the
// all-shelves re-fit they share with the permission paths, and the removal of
// the status item when the user hides it.

#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "platform/permissions/permission_probe.h"

namespace kestrup {

namespace {

constexpr double kWorkspaceChangeRefitDelay = 0.5;

// The system processes whose launch or quit disturbs the permission state.
bool isPermissionSensitiveSystemProcess(const QString& identity) {
    return identity == QStringLiteral("com.apple.dock") ||
           identity == QStringLiteral("com.apple.systemevents");
}

} // namespace

void AppDelegate::addRequiredObservers() {
    logMessage(QStringLiteral("Adding required observers for the app..."));
    updateDockGeometryMonitoring();

    WorkspaceEvents& events = *m_services.m_systemEvents;
    const QPointer<AppDelegate> weakSelf(this);
    m_spaceChangeObserver = events.observeSpaceChanges([weakSelf] {
        if (weakSelf)
            weakSelf->handleSpaceDidChange();
    });
    const auto workspaceChange = [weakSelf](const QString& identity) {
        if (weakSelf)
            weakSelf->handleWorkspaceChange(identity);
    };
    events.observeApplicationLaunches(workspaceChange);
    events.observeApplicationTerminations(workspaceChange);
    events.observeWakes([weakSelf](const QString& name) {
        if (weakSelf)
            weakSelf->handleWorkspaceDidWake(name);
    });
    events.observeSuspensions([weakSelf](const QString& name) {
        if (weakSelf)
            weakSelf->handleWorkspaceWillSuspendPermissions(name);
    });

    m_lastPhysicalScreenConfiguration =
        KestrupPhysicalScreenConfiguration{currentDisplayConfiguration(Screens::shared().screens())};
    m_dockObserver = events.observeScreenParameters([weakSelf] {
        if (weakSelf)
            weakSelf->handleScreenParametersNotification();
    });
}

void AppDelegate::handleSpaceDidChange() {
    m_services.m_revealEngine->handleSpaceDidChange();
}

void AppDelegate::handleWorkspaceChange(const QString& identity) {
    if (isPermissionSensitiveSystemProcess(identity))
        m_accessibilityRecovery->handleSystemProcessChanged();
    logMessage(QStringLiteral(">>> Handling workspace change..."));
    // Each launch or quit gets its own re-fit; none is coalesced.
    dispatch::runAfter(kWorkspaceChangeRefitDelay,
                       [this] { resetAllShelfSizes(QStringLiteral("workspaceChange")); });
}

void AppDelegate::handleWorkspaceWillSuspendPermissions(const QString& notificationName) {
    m_accessibilityRecovery->handleWorkspaceWillSuspendPermissions(notificationName);
}

void AppDelegate::resetAllShelfSizes(const QString& source) {
    logMessage(QStringLiteral("PERMISSION_ALERT_DEBUG | resetAllShelfSizes source:") + source +
               QStringLiteral(" axTrusted:") +
               (PermissionProbe::shared().isAccessibilityTrusted() ? QStringLiteral("true")
                                                                   : QStringLiteral("false")));
    if (m_filesWindowController && m_filesWindowController->window().m_exists)
        m_filesWindowController->resetKestrupSizeWithOverrideEverthing(false, false, false, true);
    if (m_screenshotsAndDownloadsWindowController &&
        m_screenshotsAndDownloadsWindowController->window().m_exists)
        m_screenshotsAndDownloadsWindowController->resetKestrupSize(false, false, true);
    recoverMonitoringAfterWake(source + QStringLiteral(".resetAllShelfSizes"));
}

void AppDelegate::removeStatusItemIfHidden() {
    if (!settingValues().hideMenuBarIconPref.get() || !m_statusItem)
        return;
    m_services.m_statusBar->removeStatusItem(*m_statusItem);
    m_statusItem.reset();
}

} // namespace kestrup
