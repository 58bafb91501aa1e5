// Screen changes arrive both for physical display changes and for changes of
// a screen's usable area alone (the Dock being resized, a panel moving). The
// delegate tells them apart by the physical display configuration, starts
// the Dock screen hand-off at once and runs one debounced pass after a burst:
// the settings-profile screen triggers, the reveal engine's hide state, and
// for a physical change the Dock-style glass. Each step leaves a crash
// breadcrumb, so a crash in the middle is reported at the next launch.

#include "app/dock/dock_geometry_change_monitor.h"
#include "app/dock/screen_configuration.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"

#include <QStringList>

#include <algorithm>

namespace kestrup {

namespace {

constexpr double kScreenParametersDockRefreshDelay = 0.1;
constexpr double kScreenParametersDebounce = 0.25;
// Passes 0 to 5 wait for an empty screen list to fill; pass 6 gives up.
constexpr int kEmptyScreenInventoryRetries = 5;
// Usable-area changes this soon after the user resized the Dock are the
// Dock geometry road's to handle.
constexpr double kLiveDockResizeWindow = 1.25;

void warn(const QString& line) {
    logMessage(line, LogMessageType::warning);
}

QString sortedNames(const QSet<QString>& names) {
    QStringList list(names.begin(), names.end());
    std::sort(list.begin(), list.end());
    return list.join(QLatin1Char(','));
}

QString sortedNamesOrNone(const QSet<QString>& names) {
    return names.isEmpty() ? QStringLiteral("none") : sortedNames(names);
}

} // namespace

void AppDelegate::handleScreenParametersNotification() {
    const KestrupPhysicalScreenConfiguration current = currentPhysicalScreenConfiguration();
    const bool physicalChange =
        !m_lastPhysicalScreenConfiguration || !(*m_lastPhysicalScreenConfiguration == current);
    if (physicalChange)
        m_services.m_revealEngine->clearOrdinaryDockRevealMeasurement();
    m_lastPhysicalScreenConfiguration = current;
    // Only the debounced pass clears it, so a burst keeps a physical change
    // that came early in it.
    if (physicalChange)
        m_pendingPhysicalScreenConfigurationChange = true;
    if (m_dockGeometryChangeMonitor)
        m_dockGeometryChangeMonitor->scheduleAccessibilityRefresh(kScreenParametersDockRefreshDelay);
    scheduleDockScreenHandoffChecks(QStringLiteral("screenParameters.notification"));
    scheduleScreenParametersChange(0);
}

void AppDelegate::scheduleScreenParametersChange(int retry) {
    recordScreenParametersBreadcrumb(QStringLiteral("schedule"), retry);
    m_screenParametersDebounceWorkItem.cancel();
    const QPointer<AppDelegate> weak(this);
    m_screenParametersDebounceWorkItem = dispatch::runAfter(kScreenParametersDebounce, [weak, retry] {
        if (weak)
            weak->handleScreenParametersChange(retry);
    });
}

void AppDelegate::handleScreenParametersChange(int retry) {
    m_screenParametersDebounceWorkItem = {};
    recordScreenParametersBreadcrumb(QStringLiteral("debounce-fired"), retry);

    if (Screens::shared().screens().isEmpty()) {
        if (retry > kEmptyScreenInventoryRetries) {
            warn(QStringLiteral(
                "Warning: Screen parameters changed, but NSScreen inventory stayed empty after "
                "retries. Skipping this layout refresh."));
            clearScreenParametersBreadcrumb(QStringLiteral("skipped-empty-screen-inventory"));
        } else {
            warn(QStringLiteral(
                     "Warning: Screen parameters changed, but NSScreen inventory is empty. Deferring "
                     "Kestrup layout refresh. retry:") +
                 QString::number(retry));
            scheduleScreenParametersChange(retry + 1);
        }
        return;
    }

    const bool physicalChange = m_pendingPhysicalScreenConfigurationChange;
    m_pendingPhysicalScreenConfigurationChange = false;
    RevealEngineOperations& reveal = *m_services.m_revealEngine;
    if (physicalChange) {
        recordScreenParametersBreadcrumb(QStringLiteral("settings-profile-begin"), std::nullopt);
        evaluateSettingsProfileScreenTriggers();
        recordScreenParametersBreadcrumb(QStringLiteral("dock-hidden-state-begin"), std::nullopt);
        reveal.handleDockHiddenState();
        scheduleLiquidGlassScreenRefresh(QStringLiteral("physicalScreenConfigurationChanged"));
    } else {
        const QString physicalDescription =
            screenConfigurationSignature(currentPhysicalScreenConfiguration());
        if (hadRecentInteractiveDockResize(kLiveDockResizeWindow)) {
            warn(QStringLiteral(
                "SCREEN_PARAMETERS_DEBUG | event:skip-live-dock-resize reason:usable-frame-only "
                "handledByDockGeometryMonitor:true"));
            logMessage(QStringLiteral("DOCK_LIQUID_GLASS_REFRESH_DEBUG | app.screenParameters.skip "
                                      "reason:live-dock-resize physical:") +
                           physicalDescription,
                       LogMessageType::debug);
            clearScreenParametersBreadcrumb(QStringLiteral("skipped-live-dock-resize"));
            return;
        }
        recordScreenParametersBreadcrumb(QStringLiteral("settings-profile-begin"), std::nullopt);
        evaluateSettingsProfileScreenTriggers();
        recordScreenParametersBreadcrumb(QStringLiteral("dock-hidden-state-begin"), std::nullopt);
        reveal.handleDockHiddenState();
        logMessage(QStringLiteral("DOCK_LIQUID_GLASS_REFRESH_DEBUG | app.screenParameters.skip "
                                  "reason:usable-frame-only physical:") +
                       physicalDescription,
                   LogMessageType::debug);
    }
    clearScreenParametersBreadcrumb(QStringLiteral("complete"));
}

int AppDelegate::evaluateSettingsProfileScreenTriggers() {
    const QSet<QString> currentNames = knownScreenNames();
    const int currentCount = int(Screens::shared().screens().size());

    if (m_settingsProfileKnownScreenCount < 1) {
        warn(QStringLiteral("SCREEN_PARAMETERS_DEBUG | event:settings-profile.skip reason:no-known-baseline "
                            "currentCount:") +
             QString::number(currentCount) + QStringLiteral(" currentNames:") + sortedNames(currentNames));
        m_settingsProfileKnownScreenNames = currentNames;
    } else {
        const QSet<QString> connected = currentNames - m_settingsProfileKnownScreenNames;
        const QSet<QString> disconnected = m_settingsProfileKnownScreenNames - currentNames;
        const bool countIncreased = m_settingsProfileKnownScreenCount < currentCount;
        const bool countDecreased = currentCount < m_settingsProfileKnownScreenCount;
        warn(QStringLiteral("SCREEN_PARAMETERS_DEBUG | event:settings-profile.diff knownCount:") +
             QString::number(m_settingsProfileKnownScreenCount) + QStringLiteral(" currentCount:") +
             QString::number(currentCount) + QStringLiteral(" connected:") + sortedNamesOrNone(connected) +
             QStringLiteral(" disconnected:") + sortedNamesOrNone(disconnected) +
             QStringLiteral(" countIncreased:") +
             (countIncreased ? QStringLiteral("true") : QStringLiteral("false")) +
             QStringLiteral(" countDecreased:") +
             (countDecreased ? QStringLiteral("true") : QStringLiteral("false")));
        SettingsProfileTriggers& profiles = *m_services.m_settingsProfiles;
        if (countIncreased || !connected.isEmpty()) {
            const QSet<QString>& names = connected.isEmpty() ? currentNames : connected;
            QStringList list(names.begin(), names.end());
            std::sort(list.begin(), list.end());
            profiles.screenConnected(list);
        } else if (countDecreased || !disconnected.isEmpty()) {
            profiles.screenDisconnected();
        }
        m_settingsProfileKnownScreenNames = currentNames;
    }
    m_settingsProfileKnownScreenCount = currentCount;
    return currentCount;
}

} // namespace kestrup
