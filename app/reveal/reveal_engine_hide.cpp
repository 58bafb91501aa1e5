// Hiding the shelves: the checks that allow it, the slide-down duration (the
// Dock's pace, hidden mode's, or the pointer's speed), and the keep-visible
// override that keeps the Files shelf up for its items while the other shelf
// hides.

#include "app/dock/dock_utilities.h"
#include "app/dock/shelf_placement_queries.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_slide_geometry.h"
#include "app/reveal/reveal_values.h"
#include "platform/animation/animation_group.h"

namespace kestrup {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void RevealEngine::hideKestrupWindows(bool force, std::optional<double> mouseSpeed) {
    RevealModuleValues& values = revealModuleValues();
    SettingValues& settings = settingValues();
    RevealShelfHost* files = m_ports.m_filesHost;
    RevealShelfHost* screenshots = m_ports.m_screenshotsHost;

    resetPointerInteractionCaches();
    if (m_showHideSeams.m_removeReverseHideEdgeSensors)
        m_showHideSeams.m_removeReverseHideEdgeSensors(QStringLiteral("hideKestrupWindows"));
    values.m_currentDockPosition = dock().dockPosition();
    resolveEdgeForDock();
    const bool ready = areShelfWindowsReady();
    logMessage(
        QStringLiteral("Hide kestrup called filesWindowLaunchComplete: ") +
        boolText(filesWindowLaunchComplete()) + QStringLiteral(" shelfWindowsReady: ") + boolText(ready) +
        QStringLiteral(" showFilesShelf: ") + boolText(settings.showFilesShelfPref.get()) +
        QStringLiteral(" filesController: ") +
        (files ? files->controllerDescription() : QStringLiteral("nil")) + QStringLiteral(" filesWindow: ") +
        boolText(files && files->window()) + QStringLiteral(" showScreenshotsShelf: ") +
        boolText(settings.dontShowScreenshotsShelfPref.get()) + QStringLiteral(" screenshotsController: ") +
        (screenshots ? screenshots->controllerDescription() : QStringLiteral("nil")) +
        QStringLiteral(" screenshotsWindow: ") + boolText(screenshots && screenshots->window()) +
        QStringLiteral(" <<<<<<<<<"));
    if (!ready) {
        logRevealDebugEvent(revealtrace::hideSkip, [&] {
            revealtrace::HideSkipFields fields;
            fields.m_showFiles = settings.showFilesShelfPref.get();
            fields.m_filesLaunchComplete = filesWindowLaunchComplete();
            fields.m_filesController = files != nullptr;
            fields.m_filesWindow = files && files->window();
            fields.m_showScreenshots = settings.dontShowScreenshotsShelfPref.get();
            fields.m_screenshotsController = screenshots != nullptr;
            fields.m_screenshotsWindow = screenshots && screenshots->window();
            return revealtrace::hideSkipDetails(fields);
        });
        return;
    }
    // A hide that arrives while a reveal is under way is dropped.
    if (values.m_unhidingInProgress)
        return;
    if (isShelfMouseResizeActive()) {
        logMessage(QStringLiteral("Skipping hideKestrupWindows while shelf mouse resize is active."));
        return;
    }
    if (values.m_isKestrupHidden && !force)
        return;

    // A reveal still waiting for its delay becomes stale.
    m_activeRevealRequest.reset();
    values.m_isKestrupHidden = true;
    m_isTemporarilyShowingScreenshotsOverFilesKeepVisible = false;
    resetAutoHideRevealReadability();
    logMessage(QStringLiteral(">>> Hide kestrup is processing now...checks complete..."));

    double duration = slideDownDurationForSpeed(mouseSpeed);
    bool slideAlways = false;
    if (const std::optional<double> paced = dockRevealAnimationDuration()) {
        duration = *paced;
        slideAlways = true;
    } else if (!values.m_isDragging) {
        bool keepHiddenTest = true;
        if (settings.enableReverseHideModePref.get()) {
            keepHiddenTest = false;
            if (values.m_fullScreenWindowFound &&
                !clearStaleFullScreenState(QStringLiteral("isFullScreenStateRelevant"))) {
                const std::optional<Screen> screen = shelvesScreen();
                const std::optional<quint32> number = screen ? screenNumber(*screen) : std::nullopt;
                keepHiddenTest =
                    !m_fullScreenDetectionScreenID || !number || *number == *m_fullScreenDetectionScreenID;
            }
        }
        if (keepHiddenTest && shouldKeepShelvesHidden(false)) {
            duration = 0.16;
            slideAlways = true;
        }
    }
    logMessage(QStringLiteral(">>> hideKestrup: resolved slideDownAnimationDelay: ") +
               decimalDescription(duration) + QStringLiteral(" mouseSpeed: ") +
               (mouseSpeed ? QString::asprintf("%.2f", *mouseSpeed) : QStringLiteral("nil")));

    QList<std::pair<RevealShelfHost*, QString>> slides;
    for (RevealShelfHost* host : {files, screenshots}) {
        if (!host)
            continue;
        const bool isFiles = host == files;
        if (!host->window() || !host->isWindowVisible()) {
            logMessage(isFiles
                           ? QStringLiteral("Files window is not visible, so setting it to nil...")
                           : QStringLiteral("Screenshots window is not visible, so setting it to nil..."));
            continue;
        }
        // The shelf comes back in its plain state.
        host->prepareForHide();
        const QString name =
            isFiles ? QStringLiteral("filesWindow") : QStringLiteral("screenshotsAndDownloadsWindow");
        if (slideAlways || m_currentAutoHideDelay != 0 ||
            m_currentAutoTimeModifier == DockUtilities::kNoDockValue)
            slides.append({host, name});
        else
            host->setWindowVisible(false);
    }
    runAnimationGroup([&](AnimationGroup&) {
        for (const auto& [host, name] : slides)
            slideDownWindow(host, name, duration);
    });
}

void RevealEngine::applyFilesShelfKeepVisibleOverride() {
    RevealModuleValues& values = revealModuleValues();
    RevealShelfHost* files = m_ports.m_filesHost;
    RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    m_activeRevealRequest.reset();
    resetAutoHideRevealReadability();

    const double now = m_ports.m_clock ? m_ports.m_clock->now() : dispatch::now();
    const bool stateInPlace = files && files->window() && files->isWindowVisible() &&
                              !(screenshots && screenshots->window() && screenshots->isWindowVisible()) &&
                              values.m_isKestrupHidden;
    const bool recentlyApplied =
        stateInPlace && now - m_lastFilesVisibleOverrideAppliedAt < filesVisibleOverrideRefreshInterval;
    values.m_isKestrupHidden = true;
    values.m_unhidingInProgress = false;
    m_isTemporarilyShowingScreenshotsOverFilesKeepVisible = false;

    if (files) {
        if (!recentlyApplied)
            files->restoreElementsFromPeekMode();
        files->resetInactivityTimer();
        if (const QObject* window = files->window()) {
            m_shelfTransitionTokens.cancelTransition(window);
            if (files->isShelfWindow()) {
                files->dropPendingAutoHideFrameLayout();
                files->setAllowsOffscreenAutoHideFrame(false);
            }
            m_isAnimatingSlideDown.insert(window, false);
            m_isAnimatingSlideUp.insert(window, false);
            files->orderFrontRegardless();
        }
    }
    hideScreenshotsShelfImmediately();
    m_lastFilesVisibleOverrideAppliedAt = now;
    if (shouldKeepShelvesHidden(true)) {
        if (m_showHideSeams.m_monitorMouseMovement)
            m_showHideSeams.m_monitorMouseMovement(std::nullopt, true);
    } else if (m_showHideSeams.m_disableHideModeMotionMonitoring) {
        m_showHideSeams.m_disableHideModeMotionMonitoring();
    }
}

void RevealEngine::hideScreenshotsShelfImmediately() {
    RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    if (!screenshots)
        return;
    screenshots->restoreElementsFromPeekMode();
    screenshots->resetInactivityTimer();
    const QObject* window = screenshots->window();
    if (!window)
        return;
    if (const std::optional<QRectF> position = screenshots->positionRect()) {
        storeRestingFrame(screenshots, *position);
        screenshots->setWindowFrame(*position, false);
    }
    m_isAnimatingSlideDown.remove(window);
    m_isAnimatingSlideUp.remove(window);
    m_shelfTransitionTokens.cancelTransition(window);
    if (screenshots->isShelfWindow()) {
        screenshots->dropPendingAutoHideFrameLayout();
        screenshots->setAllowsOffscreenAutoHideFrame(false);
    }
    screenshots->setWindowVisible(false);
}

} // namespace kestrup
