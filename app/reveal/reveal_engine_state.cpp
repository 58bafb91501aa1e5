// The engine's visibility decisions: whether a full-screen window governs the
// shelves' screen, whether the shelves are in hidden mode, the short-lived
// hide-mode decision and Dock size of one pointer interaction, and the
// readiness of the shelf windows.

#include "app/dock/dock_utilities.h"
#include "app/dock/shelf_placement_queries.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

namespace kestrup {

bool RevealEngine::fullScreenRelevance(bool dropOnOtherScreen) {
    RevealModuleValues& values = revealModuleValues();
    if (!values.m_fullScreenWindowFound)
        return false;
    if (clearStaleFullScreenState(QStringLiteral("isFullScreenStateRelevant")))
        return false;
    if (!m_fullScreenDetectionScreenID)
        return true;
    const std::optional<Screen> screen = shelvesScreen();
    if (!screen)
        return true;
    const std::optional<quint32> number = screenNumber(*screen);
    if (!number)
        return true;
    if (*number == *m_fullScreenDetectionScreenID)
        return true;
    if (dropOnOtherScreen) {
        // The shelves moved away from the screen the full-screen window was
        // found on, so that window no longer hides them.
        values.m_fullScreenWindowFound = false;
        values.m_fullScreenWindowFoundFromYCheck = false;
        m_fullScreenDetectionScreenID.reset();
        m_ports.m_statusUi->clearFullScreenExplanation();
    }
    return false;
}

bool RevealEngine::isFullScreenStateRelevant() {
    return fullScreenRelevance(false);
}

bool RevealEngine::shouldKeepShelvesHidden(bool refreshDockState) {
    if (refreshDockState)
        refreshDockAutoHideCache();
    SettingValues& settings = settingValues();
    const bool followsDock = settings.followDockAutoHideForKestrupPref.get() &&
                             m_cachedSystemDockAutoHideEnabled && m_cachedDockReplacementAppNames.isEmpty();
    const bool fullScreen = fullScreenRelevance(true);
    // Brings the shelf edge up to date; the answer is not needed here.
    effectiveShelfDockPosition();
    if (followsDock || fullScreen)
        return true;
    if (settings.enableKestrupHideModePref.get())
        return true;
    return settings.enableReverseHideModePref.get();
}

bool RevealEngine::isReverseHideVisibleModeActive(bool refreshDockState) {
    SettingValues& settings = settingValues();
    if (!settings.enableReverseHideModePref.get() || settings.enableKestrupHideModePref.get() ||
        revealModuleValues().m_isKestrupHidden)
        return false;
    const bool relevant = isFullScreenStateRelevant();
    if (refreshDockState)
        refreshDockAutoHideCache();
    return !relevant;
}

bool RevealEngine::hideModeDecisionForInteraction(bool forceRefresh) {
    if (settingValues().enableKestrupHideModePref.get()) {
        m_cachedHideModeDecisionForInteraction = true;
        m_cachedHideModeDecisionForInteractionTimestamp = uptime();
        logRevealDebugEvent(revealtrace::decisionResultUserEnabled,
                            [&] { return revealtrace::decisionResultUserEnabledDetails(forceRefresh); });
        return true;
    }
    const double now = uptime();
    if (!forceRefresh && m_cachedHideModeDecisionForInteraction) {
        const double age = now - m_cachedHideModeDecisionForInteractionTimestamp;
        if (age < hideModeDecisionInteractionRefreshInterval) {
            const bool cached = *m_cachedHideModeDecisionForInteraction;
            logRevealDebugEvent(revealtrace::decisionCached,
                                [&] { return revealtrace::decisionCachedDetails(age, cached); });
            return cached;
        }
    }
    const bool answer = shouldKeepShelvesHidden(true);
    m_cachedHideModeDecisionForInteraction = answer;
    m_cachedHideModeDecisionForInteractionTimestamp = now;
    logRevealDebugEvent(revealtrace::decisionResultRefreshed,
                        [&] { return revealtrace::decisionResultRefreshedDetails(forceRefresh, answer); });
    return answer;
}

bool RevealEngine::hideModeDecisionUnlessReverseHideVisible(bool forceRefresh) {
    if (isReverseHideVisibleModeActive(false))
        return false;
    return hideModeDecisionForInteraction(forceRefresh);
}

QSizeF RevealEngine::dockSizeForInteraction(const Screen& screen, bool forceRefresh) {
    const double now = uptime();
    if (!forceRefresh && m_cachedDockSizeForInteraction &&
        now - m_cachedDockSizeForInteractionTimestamp < dockSizeInteractionRefreshInterval)
        return *m_cachedDockSizeForInteraction;
    const double sampledAt = now;
    const QSizeF size = m_ports.m_measuredDockSize ? m_ports.m_measuredDockSize() : QSizeF(0, 0);
    m_cachedDockSizeForInteraction = size;
    m_cachedDockSizeForInteractionTimestamp = now;
    if (isFullScreenStateRelevant()) {
        m_ordinaryDockRevealMeasurement.reset();
    } else {
        m_ordinaryDockRevealMeasurement =
            KestrupDockRevealMeasurement{size, sampledAt, screenNumber(screen), screen.m_frame,
                                         revealModuleValues().m_currentDockPosition};
    }
    return size;
}

bool RevealEngine::areShelfWindowsReady() const {
    SettingValues& settings = settingValues();
    const RevealShelfHost* files = m_ports.m_filesHost;
    const RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    const bool filesReady =
        !settings.showFilesShelfPref.get() || (filesWindowLaunchComplete() && files && files->window());
    const bool screenshotsReady =
        !settings.dontShowScreenshotsShelfPref.get() || (screenshots && screenshots->window());
    return filesReady && screenshotsReady;
}

bool RevealEngine::shelfWindowNeedsReveal(const RevealShelfHost* host) const {
    if (!host || !host->window())
        return false;
    const QObject* window = host->window();
    if (m_isAnimatingSlideDown.value(window, false))
        return true;
    if (!host->isWindowVisible())
        return true;
    return !rectIntersectsAnyScreen(host->windowFrame());
}

bool RevealEngine::anyEnabledShelfNeedsReveal() const {
    SettingValues& settings = settingValues();
    const RevealShelfHost* files = m_ports.m_filesHost;
    if (settings.showFilesShelfPref.get() && files && files->window() && shelfWindowNeedsReveal(files))
        return true;
    if (settings.dontShowScreenshotsShelfPref.get())
        return shelfWindowNeedsReveal(m_ports.m_screenshotsHost);
    return false;
}

void RevealEngine::refreshDockAutoHideCache() {
    m_cachedSystemDockAutoHideEnabled = dock().isAutoHideEnabled();
    m_cachedDockReplacementAppNames = dock().runningDockReplacementAppNames();
    revealModuleValues().m_isDockHidden = settingValues().followDockAutoHideForKestrupPref.get() &&
                                          m_cachedSystemDockAutoHideEnabled &&
                                          m_cachedDockReplacementAppNames.isEmpty();
}

QStringList RevealEngine::fullScreenAppNames(const std::optional<Screen>& screen) {
    if (m_ports.m_fullScreenScan)
        return m_ports.m_fullScreenScan->fullScreenAppNames(screen);
    QStringList names;
    for (const FullScreenAppEvidence& evidence : fullScreenAppEvidence(screen))
        names.append(evidence.m_appName);
    return names;
}

bool RevealEngine::clearStaleFullScreenState(const QString& source, const std::optional<Screen>& screen) {
    RevealModuleValues& values = revealModuleValues();
    if (!values.m_fullScreenWindowFound)
        return false;
    if (!fullScreenAppNames(screen).isEmpty())
        return false;
    const QString previous = m_fullScreenDetectionScreenID
                                 ? QStringLiteral("Optional(%1)").arg(*m_fullScreenDetectionScreenID)
                                 : QStringLiteral("nil");
    logMessage(QStringLiteral("FULLSCREEN_STATE_DEBUG | stale.clear source:") + source +
                   QStringLiteral(" previousDetectionScreenID:") + previous + QStringLiteral(" hidden:") +
                   (values.m_isKestrupHidden ? QStringLiteral("true") : QStringLiteral("false")),
               LogMessageType::debug);
    values.m_fullScreenWindowFound = false;
    values.m_fullScreenWindowFoundFromYCheck = false;
    m_fullScreenDetectionScreenID.reset();
    m_ports.m_statusUi->clearFullScreenExplanation();
    return true;
}

HideStateSummary RevealEngine::hideStateSummary(bool refresh) {
    if (refresh)
        refreshDockAutoHideCache();
    SettingValues& settings = settingValues();
    HideStateSummary summary;
    summary.m_dockAutoHide = settings.followDockAutoHideForKestrupPref.get() &&
                             m_cachedSystemDockAutoHideEnabled && m_cachedDockReplacementAppNames.isEmpty();
    summary.m_fullScreenApps = fullScreenAppNames();
    summary.m_manualOrReverse =
        settings.enableKestrupHideModePref.get() || settings.enableReverseHideModePref.get();
    summary.m_hiding =
        summary.m_dockAutoHide || !summary.m_fullScreenApps.isEmpty() || summary.m_manualOrReverse;
    return summary;
}

void RevealEngine::resetPointerInteractionCaches() {
    m_cachedHideModeDecisionForInteraction.reset();
    m_cachedHideModeDecisionForInteractionTimestamp = 0;
    m_cachedDockSizeForInteraction.reset();
    m_cachedDockSizeForInteractionTimestamp = 0;
    m_ordinaryDockRevealMeasurement.reset();
    m_cachedDockScreenForInteraction.reset();
    m_cachedDockScreenForInteractionTimestamp = 0;
    m_cachedDockScreenInteractionMouseScreenID.reset();
}

} // namespace kestrup
