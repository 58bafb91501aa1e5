// Re-applying the hiding state: after the hide toggle, a change of the Dock's
// auto-hide or a hide-related menu action, and after a change of the screen
// configuration.

#include "app/dock/dock_utilities.h"
#include "app/foundation/log.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"
#include "platform/defaults/defaults.h"

namespace kestrup {

namespace {

const QString kDynamicResizingKey = QStringLiteral("dynamicResizingPref");

// The theme a hidden shelf takes: dark when the user always prefers it.
QString hiddenModeThemeName() {
    return settingValues().alwaysPreferDarkModePref.get() ? QStringLiteral("Dark")
                                                          : QStringLiteral("Default");
}

// An immediate reveal of both shelves, whether or not they count as hidden.
RevealShowRequest instantReveal(const QString& caller) {
    RevealShowRequest request;
    request.m_superInstantShow = true;
    request.m_instantShow = true;
    request.m_mouseHoverCall = false;
    request.m_ignoreIsKestrupHidden = true;
    request.m_caller = caller;
    request.m_mouseSpeed = 250;
    request.m_resetBoth = true;
    return request;
}

// The steps that go through the application's windows reach only a
// controller with a window.
bool hasWindow(const RevealShelfHost* host) {
    return host && host->window();
}

void run(const std::function<void()>& action) {
    if (action)
        action();
}

} // namespace

void RevealEngine::handleDockHiddenStateLite() {
    const RevealDockHiddenStateActions& actions = m_dockHiddenStateActions;
    logMessage(QStringLiteral(">>> Preferences changed, reviewing and re-applying Kestrup hide mode..."));
    if (!shouldKeepShelvesHidden(true)) {
        logMessage(QStringLiteral("The Kestrup is NOT in hidden mode right now, doing nothing..."));
        run(actions.m_disableHideModeMotionMonitoring);
        if (revealModuleValues().m_isKestrupHidden && actions.m_showKestrup)
            actions.m_showKestrup(instantReveal(QStringLiteral("handleDockHiddenStateLite")));
        return;
    }
    if (isReverseHideVisibleModeActive(false)) {
        logMessage(QStringLiteral(
            "Reverse hide mode is active; monitoring pointer without immediately hiding Kestrup."));
        if (actions.m_monitorMouseMovement)
            actions.m_monitorMouseMovement(std::nullopt, false);
        return;
    }
    if (!filesShelfHasStoredItems()) {
        logMessage(
            QStringLiteral("The Kestrup is in hidden mode right now, applying the  hide mode again..."));
        if (actions.m_hideKestrupWindows)
            actions.m_hideKestrupWindows(true, std::nullopt);
        if (actions.m_monitorMouseMovement)
            actions.m_monitorMouseMovement(std::nullopt, true);
        return;
    }
    logMessage(QStringLiteral("Keep-visible override is active; showing only the Files shelf."));
    if (RevealShelfHost* files = m_ports.m_filesHost) {
        files->applyTheme();
        files->resetInactivityTimer();
    }
    run(actions.m_applyFilesShelfKeepVisibleOverride);
}

void RevealEngine::handleDockHiddenState() {
    const RevealDockHiddenStateActions& actions = m_dockHiddenStateActions;
    RevealShelfHost* files = m_ports.m_filesHost;
    RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    SettingValues& settings = settingValues();

    // 1. What a screen change makes stale.
    logMessage(QStringLiteral(">>> Screen parameters changed, handling Dock hide mode..."));
    revealModuleValues().m_forceShelfReposition = true;
    m_preferredHideModeTriggerScreenDisplayName.reset();
    m_fullScreenDetectionScreenID.reset();
    resetPointerInteractionCaches();
    for (RevealShelfHost* host : {files, screenshots}) {
        if (host)
            host->clearLastDockSizeForScreen();
    }

    // 2. A stored value that is not a Boolean leaves resizing as it was.
    if (const std::optional<bool> stored = Defaults::standard().boolObject(kDynamicResizingKey))
        settings.dynamicResizingPref.set(*stored);
    if (files)
        run(actions.m_updateDockGeometryMonitoring);

    // 3.
    const bool hide = shouldKeepShelvesHidden(true);
    const DockPosition position = dock().dockPosition();

    // 4.
    if (hide) {
        if (isReverseHideVisibleModeActive(false)) {
            logMessage(
                QStringLiteral("Reverse hide mode is active during screen handling; monitoring pointer "
                               "without immediately hiding Kestrup."));
            if (actions.m_restartMouseMonitoring)
                actions.m_restartMouseMonitoring(std::nullopt, false);
            return;
        }
        if (filesShelfHasStoredItems()) {
            logMessage(QStringLiteral(
                "Keep-visible override is active during hide mode; showing only the Files shelf."));
            if (files) {
                files->reapplySavedTheme(hiddenModeThemeName());
                files->resetInactivityTimer();
            }
            run(actions.m_applyFilesShelfKeepVisibleOverride);
            return;
        }
        logMessage(QStringLiteral("The Dock is hidden, or Kestrup is hidden: checkDockPosition: ") +
                   dockPositionName(position) + QStringLiteral(", applying hide mode..."));
        if (actions.m_hideKestrupWindows)
            actions.m_hideKestrupWindows(false, std::nullopt);
        if (actions.m_restartMouseMonitoring)
            actions.m_restartMouseMonitoring(std::nullopt, true);
        const QString theme = hiddenModeThemeName();
        if (hasWindow(screenshots)) {
            screenshots->applyTemporaryTheme(theme, true);
            screenshots->hideShelfChromeButtons();
        }
        if (hasWindow(files)) {
            files->reapplySavedTheme(theme);
            files->showShelfChromeButtons();
        }
        return;
    }

    // 5. Not hiding: the Dock elsewhere than at the bottom, a full-screen
    // window or hide mode bring hidden shelves back at once; a visible Dock at
    // the bottom gets the ordinary reveal.
    if (position != DockPosition::bottom || revealModuleValues().m_fullScreenWindowFound ||
        settings.enableKestrupHideModePref.get()) {
        run(actions.m_disableHideModeMotionMonitoring);
        if (!revealModuleValues().m_isKestrupHidden)
            return;
        if (actions.m_showKestrup)
            actions.m_showKestrup(instantReveal(QStringLiteral("handleDockHiddenState_nonHideMode")));
        return;
    }
    logMessage(QStringLiteral("The Dock is visible"));
    if (hasWindow(screenshots))
        screenshots->applyTheme();
    if (hasWindow(files)) {
        files->applyTheme();
        // Here a stored value that is not a Boolean counts as resizing on.
        settings.dynamicResizingPref.set(Defaults::standard().boolObject(kDynamicResizingKey).value_or(true));
        run(actions.m_updateDockGeometryMonitoring);
    }
    run(actions.m_disableHideModeMotionMonitoring);
    if (actions.m_showKestrup) {
        RevealShowRequest request;
        request.m_caller = QStringLiteral("handleDockHiddenState");
        request.m_mouseSpeed = 250;
        actions.m_showKestrup(request);
    }
}

} // namespace kestrup
