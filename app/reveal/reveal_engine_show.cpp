// Revealing the shelves: the request (whether a reveal is needed, which
// shelves, the delay that mirrors the Dock's own), its execution after the
// delay, and the completion that re-syncs the icons' hover with the pointer.

#include "app/dock/dock_utilities.h"
#include "app/dock/shelf_placement_queries.h"
#include "app/foundation/log.h"
#include "app/foundation/string_format.h"
#include "app/preferences/runtime_values.h"
#include "app/preferences/setting_values.h"
#include "app/preferences/shelf_limits.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_slide_geometry.h"
#include "app/reveal/reveal_values.h"
#include "platform/animation/animation_group.h"

#include <QLineF>

#include <cmath>

namespace kestrup {

namespace {

constexpr double kNotSet = DockUtilities::kNoDockValue;

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString number(double value) {
    return decimalDescription(value);
}

bool isManualPositionMode() {
    return settingValues().kestrupPositionModePref.get() == QLatin1String("Manual");
}

} // namespace

QList<RevealShelfHost*> RevealEngine::shelfHosts() const {
    QList<RevealShelfHost*> hosts;
    for (RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (host && host->window())
            hosts.append(host);
    }
    return hosts;
}

double RevealEngine::epochNow() const {
    constexpr double secondsFrom1970To2001 = 978307200.0;
    const double now = m_ports.m_clock ? m_ports.m_clock->now() : dispatch::now();
    return now + secondsFrom1970To2001;
}

void RevealEngine::storeRestingFrame(RevealShelfHost* host, const QRectF& frame) {
    shelfRestingFrames().insert(host->window(), frame);
    host->setRestingFrame(frame);
}

void RevealEngine::showKestrup(const RevealShowRequest& request) {
    RevealModuleValues& values = revealModuleValues();
    SettingValues& settings = settingValues();
    RevealShelfHost* files = m_ports.m_filesHost;
    RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    const QString& caller = request.m_caller;

    std::optional<double> startUptime;
    if (debugModeEnabled.load())
        startUptime = uptime();
    const std::optional<KestrupDockRevealMeasurement> measurement = m_ordinaryDockRevealMeasurement;
    resetPointerInteractionCaches();
    values.m_currentDockPosition = dock().dockPosition();

    double measuredSpeed = 0;
    const std::optional<QPointF> pointer = pointerLocation();
    if (m_lastMouseLocation && m_lastMouseTimestamp && pointer) {
        const double elapsed = epochNow() - *m_lastMouseTimestamp;
        if (elapsed > 0)
            measuredSpeed = QLineF(*m_lastMouseLocation, *pointer).length() / elapsed;
    }
    const double effectiveSpeed =
        request.m_mouseSpeed <= measuredSpeed ? measuredSpeed : request.m_mouseSpeed;

    logRevealDebugEvent(revealtrace::showRequest, [&] {
        revealtrace::ShowRequestFields fields;
        fields.m_caller = caller;
        fields.m_instant = request.m_instantShow;
        fields.m_superInstant = request.m_superInstantShow;
        fields.m_hover = request.m_mouseHoverCall;
        fields.m_hidden = values.m_isKestrupHidden;
        fields.m_ignoreHidden = request.m_ignoreIsKestrupHidden;
        fields.m_mouseSpeed = request.m_mouseSpeed;
        fields.m_effectiveSpeed = effectiveSpeed;
        fields.m_leftStored = m_showLeftKestrupShelf;
        fields.m_rightStored = m_showRightKestrupShelf;
        return revealtrace::showRequestDetails(fields);
    });
    logMessage(QStringLiteral("Show Kestrup, caller: ") + caller + QStringLiteral(" instantShow: ") +
               boolText(request.m_instantShow) + QStringLiteral(" superInstantShow: ") +
               boolText(request.m_superInstantShow) + QStringLiteral(" mouseSpeed:") +
               number(request.m_mouseSpeed) + QStringLiteral(" effectiveRevealMouseSpeed:") +
               number(effectiveSpeed) + QStringLiteral(" mouseHoverCall: ") +
               boolText(request.m_mouseHoverCall) + QStringLiteral(" isKestrupHidden: ") +
               boolText(values.m_isKestrupHidden) + QStringLiteral(" ignoreIsKestrupHidden: ") +
               boolText(request.m_ignoreIsKestrupHidden) + QStringLiteral(" showLeftKestrupShelf: ") +
               boolText(m_showLeftKestrupShelf) + QStringLiteral(" showRightKestrupShelf: ") +
               boolText(m_showRightKestrupShelf));

    // Every request counts, refused or not; from the eleventh of each cycle
    // the Files shelf may show the selection tip.
    m_showKestrupWindowsCount = (m_showKestrupWindowsCount + 1) % 101;
    if (m_showKestrupWindowsCount >= 11 && files && files->window()) {
        files->showHints(
            {QStringLiteral(
                "Tip: Choose whether hovering shows a specific shelf or all shelves in settings.")},
            true, false, 0.2);
    }

    const bool keptFiles = shouldKeepFilesShelfVisibleForItems();
    const bool hoverOverKeptFiles = request.m_mouseHoverCall && keptFiles &&
                                    !(screenshots && screenshots->window() && screenshots->isWindowVisible());
    const bool needsReveal = anyEnabledShelfNeedsReveal();
    if (request.m_ignoreIsKestrupHidden) {
        logMessage(
            QStringLiteral("Ingoring the Dock hidden state due to ignoreIsKestrupHidden: true, showing..."));
    } else if (!values.m_isKestrupHidden && !hoverOverKeptFiles && !needsReveal) {
        logRevealDebugEvent(revealtrace::showSkipAlreadyVisible,
                            [&] { return revealtrace::showSkipAlreadyVisibleDetails(caller); });
        return;
    }
    if (needsReveal) {
        logRevealDebugEvent(revealtrace::showRecovery, [&] {
            return revealtrace::showRecoveryDetails(
                caller, values.m_isKestrupHidden, files && files->window() && files->isWindowVisible(),
                screenshots && screenshots->window() && screenshots->isWindowVisible());
        });
    }
    if (hoverOverKeptFiles)
        m_isTemporarilyShowingScreenshotsOverFilesKeepVisible = true;

    QHash<const QObject*, QRectF> slidingDownFrames;
    for (RevealShelfHost* host : shelfHosts()) {
        if (m_isAnimatingSlideDown.value(host->window(), false) && host->isWindowVisible())
            slidingDownFrames.insert(host->window(), host->windowFrame());
    }

    auto selection = std::make_shared<RevealShelfSelection>();
    if (request.m_mouseHoverCall) {
        selection->m_showFiles = m_showLeftKestrupShelf;
        selection->m_showScreenshots = m_showRightKestrupShelf;
        if (!selection->m_showFiles && !selection->m_showScreenshots)
            *selection = RevealShelfSelection{};
    }
    if (request.m_resetBoth || hoverOverKeptFiles)
        *selection = RevealShelfSelection{};
    // A reveal that is not a hover only brings up the Files shelf while that
    // shelf is kept up for its items.
    if (keptFiles && !request.m_mouseHoverCall && !request.m_resetBoth)
        *selection = RevealShelfSelection{true, false};
    if (!adjustShelfSelection(selection->m_showFiles, selection->m_showScreenshots, caller)) {
        m_isTemporarilyShowingScreenshotsOverFilesKeepVisible = false;
        return;
    }

    values.m_isKestrupHidden = false;
    values.m_unhidingInProgress = true;
    m_hoverTimer.cancel();
    m_hoverTimer = {};
    m_dockRevealDwell.reset();
    m_independentRevealDwell.reset();
    const QUuid identity = QUuid::createUuid();
    m_activeRevealRequest = identity;

    // A slide-down of a shelf being revealed ends without effect; the window
    // stays marked, and the slide-up starts from where it stood.
    for (RevealShelfHost* host : shelfHosts()) {
        const bool selected = (host == files && selection->m_showFiles) ||
                              (host == screenshots && selection->m_showScreenshots);
        if (selected && m_isAnimatingSlideDown.value(host->window(), false))
            m_shelfTransitionTokens.cancelTransition(host->window());
    }

    bool dockDelayPaced = false;
    bool keepHidden = false;
    bool bottomInstant = false;
    std::optional<double> pacedDuration;
    if (request.m_mouseHoverCall)
        pacedDuration = dockRevealAnimationDuration();
    if (pacedDuration) {
        dockDelayPaced = true;
        bottomInstant = request.m_instantShow && !request.m_superInstantShow && m_isHoveringInBottomArea;
    } else if (values.m_isDragging) {
        keepHidden = false;
    } else if (settings.enableReverseHideModePref.get() && !isFullScreenStateRelevant()) {
        keepHidden = false;
    } else {
        keepHidden = shouldKeepShelvesHidden(false);
    }
    const std::optional<QSizeF> dockSizeOverride = dockSizeOverrideForReveal(
        dockDelayPaced, request.m_instantShow, request.m_superInstantShow, measurement);

    if (shouldKeepShelvesHidden(true)) {
        if (isManualPositionMode()) {
            for (RevealShelfHost* host : shelfHosts())
                host->adjustWindowForDockSize(dockSizeOverride);
        } else {
            std::optional<Screen> target = files ? files->targetScreenForShelf() : std::nullopt;
            if (!target && screenshots)
                target = screenshots->screenWithDock();
            if (target) {
                for (RevealShelfHost* host : shelfHosts())
                    host->positionWindowNextToDock(*target, dockSizeOverride);
                parkHiddenShelvesOffscreen();
            }
        }
    }

    logRevealDebugEvent(revealtrace::showSelection, [&] {
        const QString edge =
            shelfEdgeNameForPosition(settings.kestrupShelfEdgeModePref.get(),
                                     settings.kestrupShelfEdgePref.get(), values.m_currentDockPosition);
        return revealtrace::showSelectionDetails(caller, selection->m_showFiles, selection->m_showScreenshots,
                                                 keptFiles, request.m_resetBoth,
                                                 settings.kestrupPositionModePref.get(), edge);
    });

    // The delay mirrors the Dock's: only whether its delay is 0 matters, and
    // its time modifier scales ours.
    double delay = 0.2;
    m_showKestrupWindowsDelay = delay;
    m_currentAutoHideDelay = dock().autoHideDelay();
    m_currentAutoTimeModifier = dock().autoHideTimeModifier();
    logMessage(QStringLiteral("Currently, the auto-hide delay for Dock is set to: ") +
               number(m_currentAutoHideDelay) +
               QStringLiteral(" (999 signifies default setting) currentAutoTimeModifier: ") +
               number(m_currentAutoTimeModifier));
    const int macOSMajorVersion = RuntimeValues::shared().macOSMajorVersion();
    if (request.m_instantShow) {
        logMessage(QStringLiteral("fullScreenWindowFound: ") + boolText(values.m_fullScreenWindowFound) +
                   QStringLiteral(" fullScreenWindowFoundFromYCheck: ") +
                   boolText(values.m_fullScreenWindowFoundFromYCheck));
        int branch = 1;
        if (!values.m_fullScreenWindowFound || values.m_fullScreenWindowFoundFromYCheck) {
            logMessage(QStringLiteral("macOS version is ") + QString::number(macOSMajorVersion) +
                       QStringLiteral(" mouseSpeed: ") + number(effectiveSpeed));
            branch = effectiveSpeed <= 50 || effectiveSpeed >= 1000 ? 2 : 3;
        }
        const QString branchEnding =
            QStringLiteral(", so applying it to Kestrup too (branch %1)...").arg(branch);
        if (m_currentAutoHideDelay == 0) {
            logMessage(QStringLiteral("Warning: Dock delay is set to 0") + branchEnding);
            delay = branch == 1 ? 0.2 : 0;
        } else if (m_currentAutoTimeModifier == kNotSet) {
            delay = 0.15;
        } else {
            logMessage(QStringLiteral("Warning: Dock time modifier found currentAutoTimeModifier: ") +
                       number(m_currentAutoTimeModifier) + branchEnding);
            delay = m_currentAutoTimeModifier * 0.7;
        }
    }
    const double offset = settings.kestrupAutoHideDelayOffsetPref.get();
    if (request.m_superInstantShow) {
        delay = 1e-23;
    } else if (offset != 0.5) {
        const double adjustment = offset - 0.5;
        logMessage(QStringLiteral("Warning: Additionally, Kestrup auto-hide offset delay applied: ") +
                   number(offset) + QStringLiteral(", adjustment: ") + number(adjustment));
        const double sum = delay + adjustment;
        delay = std::isnan(sum) ? 0 : std::max(0.0, sum);
    }
    const bool instantHover =
        request.m_instantShow && request.m_mouseHoverCall && !request.m_superInstantShow;
    if (instantHover && (m_isHoveringInBottomArea || keepHidden))
        delay = 0;
    m_showKestrupWindowsDelay = delay;
    logRevealDebugEvent(revealtrace::showDelay, [&] {
        return revealtrace::showDelayDetails(caller, delay, m_currentAutoHideDelay, m_currentAutoTimeModifier,
                                             request.m_mouseHoverCall, m_isHoveringInBottomArea, offset);
    });
    logMessage(QStringLiteral(">>> showKestrup: macOS majorVersion: ") + QString::number(macOSMajorVersion) +
               QStringLiteral(" showKestrupWindowsDelay: ") + number(delay) +
               QStringLiteral(" mouseSpeed: ") + number(effectiveSpeed) + QStringLiteral(" instantShow: ") +
               boolText(request.m_instantShow) + QStringLiteral(" superInstantShow: ") +
               boolText(request.m_superInstantShow) + QStringLiteral(" currentAutoHideDelay:") +
               number(m_currentAutoHideDelay) + QStringLiteral(" kestrupAutoHideDelayOffset:") +
               number(offset));

    double slideDuration = 0;
    if (dockDelayPaced)
        slideDuration = *pacedDuration;
    else if (keepHidden)
        slideDuration = 0.18;
    else if (m_currentAutoHideDelay == 0)
        slideDuration = m_currentAutoTimeModifier == kNotSet ? 0.15 : 0;
    else
        slideDuration = slideUpDurationForSpeed(effectiveSpeed);

    RevealShowExecution execution;
    execution.m_identity = identity;
    execution.m_caller = caller;
    execution.m_selection = selection;
    execution.m_mouseHoverCall = request.m_mouseHoverCall;
    execution.m_startUptime = startUptime;
    execution.m_bottomInstant = bottomInstant;
    execution.m_dockSizeOverride = dockSizeOverride;
    execution.m_effectiveRevealMouseSpeed = effectiveSpeed;
    execution.m_slideDuration = slideDuration;
    execution.m_slidingDownFrames = slidingDownFrames;
    if (delay != 0 || (!dockDelayPaced && !keepHidden)) {
        // Even a delay of 0 waits for a later turn of the main queue.
        dispatch::runAfter(std::isfinite(delay) ? delay : 0,
                           [guard = std::weak_ptr<int>(m_lifetime), this, execution] {
                               if (guard.lock())
                                   executeShow(execution);
                           });
    } else {
        executeShow(execution);
    }
}

bool RevealEngine::adjustShelfSelection(bool& showFiles, bool& showScreenshots, const QString& caller) {
    SettingValues& settings = settingValues();
    const RevealShelfHost* files = m_ports.m_filesHost;
    const RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    const bool filesAvailable = settings.showFilesShelfPref.get() && files && files->window();
    const bool screenshotsAvailable =
        settings.dontShowScreenshotsShelfPref.get() && screenshots && screenshots->window();
    if (!filesAvailable && !screenshotsAvailable) {
        logRevealDebugEvent(revealtrace::showSkipNoEnabledShelves, [&] {
            return revealtrace::showSkipNoEnabledShelvesDetails(caller, settings.showFilesShelfPref.get(),
                                                                settings.dontShowScreenshotsShelfPref.get());
        });
        return false;
    }
    bool finalFiles = showFiles && filesAvailable;
    bool finalScreenshots = showScreenshots && screenshotsAvailable;
    if (!finalFiles && !finalScreenshots) {
        finalFiles = filesAvailable;
        finalScreenshots = screenshotsAvailable;
    }
    const bool requestedFiles = showFiles;
    const bool requestedScreenshots = showScreenshots;
    showFiles = finalFiles;
    showScreenshots = finalScreenshots;
    if (finalFiles != requestedFiles || finalScreenshots != requestedScreenshots) {
        logRevealDebugEvent(revealtrace::showSelectionAdjusted, [&] {
            return revealtrace::showSelectionAdjustedDetails(caller, requestedFiles, requestedScreenshots,
                                                             filesAvailable, screenshotsAvailable);
        });
    }
    return true;
}

std::optional<QSizeF>
RevealEngine::dockSizeOverrideForReveal(bool dockDelayPaced, bool instantShow, bool superInstantShow,
                                        const std::optional<KestrupDockRevealMeasurement>& measurement) {
    if (!dockDelayPaced || !instantShow || !m_isHoveringInBottomArea || superInstantShow)
        return std::nullopt;
    const auto usable = [](const QSizeF& size) {
        return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 &&
               size.height() > 0;
    };
    if (!isFullScreenStateRelevant() && measurement) {
        const std::optional<QPointF> pointer = pointerLocation();
        const std::optional<Screen> screen = hideModeTriggerScreen(std::nullopt, pointer.value_or(QPointF()));
        const double now = uptime();
        if (screen) {
            const std::optional<quint32> number = screenNumber(*screen);
            if (number && measurement->m_displayID && *number == *measurement->m_displayID &&
                screen->m_frame == measurement->m_screenFrame &&
                revealModuleValues().m_currentDockPosition == measurement->m_position && std::isfinite(now) &&
                std::isfinite(measurement->m_sampledAt) && now >= measurement->m_sampledAt &&
                now - measurement->m_sampledAt < 0.25 && usable(measurement->m_size))
                return measurement->m_size;
        }
    }
    const QSizeF measured = m_ports.m_measuredDockSize ? m_ports.m_measuredDockSize() : QSizeF(0, 0);
    if (usable(measured))
        return measured;
    return std::nullopt;
}

void RevealEngine::executeShow(const RevealShowExecution& execution) {
    if (!m_activeRevealRequest || *m_activeRevealRequest != execution.m_identity)
        return;
    RevealModuleValues& values = revealModuleValues();
    logRevealDebugEvent(revealtrace::showExecute, [&] {
        return revealtrace::showExecuteDetails(execution.m_caller, m_showKestrupWindowsDelay,
                                               values.m_isDragging, m_showLeftKestrupShelf,
                                               m_showRightKestrupShelf);
    });
    const bool keepHidden = execution.m_mouseHoverCall && !values.m_isKestrupHidden && !values.m_isDragging &&
                            shouldKeepShelvesHidden(false);
    std::optional<double> executionStart;
    if (execution.m_startUptime)
        executionStart = uptime();

    RevealShelfHost* files = m_ports.m_filesHost;
    RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    QList<RevealShelfHost*> slideUpList;
    RevealShelfSelection& selection = *execution.m_selection;
    if (execution.m_bottomInstant) {
        // The relayouts the preparation asks for collapse into one per shelf,
        // after every window is prepared.
        if (files)
            files->openIconUpdateBatch();
        if (screenshots)
            screenshots->openIconUpdateBatch();
        showShelfWindows(selection, keepHidden, execution.m_dockSizeOverride, slideUpList);
        if (screenshots && screenshots->closeIconUpdateBatch())
            screenshots->updateIcons(QStringLiteral("autoHideReveal"));
        if (files && files->closeIconUpdateBatch())
            files->updateIcons(QStringLiteral("autoHideReveal"));
    } else {
        showShelfWindows(selection, keepHidden, execution.m_dockSizeOverride, slideUpList);
    }

    if (execution.m_startUptime) {
        const double now = uptime();
        logMessage(QStringLiteral(
                       "AUTOHIDE_REVEAL_TIMING | batched:%1 setupMS:%2 contentMS:%3 totalBeforeSlideMS:%4 "
                       "windows:%5")
                       .arg(boolText(execution.m_bottomInstant))
                       .arg((*executionStart - *execution.m_startUptime) * 1000, 0, 'f', 2)
                       .arg((now - *executionStart) * 1000, 0, 'f', 2)
                       .arg((now - *execution.m_startUptime) * 1000, 0, 'f', 2)
                       .arg(slideUpList.size()));
    }

    runAnimationGroup(
        [&](AnimationGroup&) {
            slideUpShelfWindows(slideUpList, execution.m_slidingDownFrames,
                                execution.m_effectiveRevealMouseSpeed, execution.m_slideDuration);
        },
        [guard = std::weak_ptr<int>(m_lifetime), this, identity = execution.m_identity,
         caller = execution.m_caller] {
            if (guard.lock())
                completeShow(identity, caller);
        });
}

void RevealEngine::slideUpShelfWindows(const QList<RevealShelfHost*>& slideUpList,
                                       const QHash<const QObject*, QRectF>& slidingDownFrames,
                                       double mouseSpeed, double slideDuration) {
    for (RevealShelfHost* host : slideUpList) {
        const auto start = slidingDownFrames.constFind(host->window());
        slideUpWindow(host,
                      start == slidingDownFrames.constEnd() ? std::nullopt : std::optional<QRectF>(*start),
                      mouseSpeed, slideDuration);
    }
}

void RevealEngine::showShelfWindows(RevealShelfSelection& selection, bool keepHidden,
                                    const std::optional<QSizeF>& dockSizeOverride,
                                    QList<RevealShelfHost*>& slideUpList) {
    RevealModuleValues& values = revealModuleValues();
    SettingValues& settings = settingValues();
    RevealShelfHost* files = m_ports.m_filesHost;
    RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
    const QList<RevealShelfHost*> hosts = shelfHosts();
    if (!values.m_isDragging) {
        // Both shelves leave the peek, whatever the selection.
        for (RevealShelfHost* host : hosts) {
            if (host == files || settings.dontShowScreenshotsShelfPref.get())
                host->restoreElementsFromPeekMode();
        }
    }
    const bool atCursor = settings.dropAreaActivationTriggerPref.get() ==
                          QLatin1String("when dragging starts, at the cursor position...");
    for (RevealShelfHost* host : hosts) {
        const bool isFiles = host == files;
        const bool selected = isFiles ? selection.m_showFiles : selection.m_showScreenshots;
        if (selected) {
            if (const std::optional<bool> current = host->usesAutoHideRevealReadability()) {
                // A Files shelf kept up for its items keeps its normal look.
                const bool wanted =
                    isFiles ? keepHidden && !shouldKeepFilesShelfVisibleForItems() : keepHidden;
                if (*current != wanted)
                    host->setUsesAutoHideRevealReadability(wanted);
            }
        }
        const QObject* window = host->window();
        const bool slideDownInFlight = m_isAnimatingSlideDown.value(window, false);
        const bool visible = host->isWindowVisible();
        const bool visibleButOffscreen = visible && !rectIntersectsAnyScreen(host->windowFrame());
        const bool needsSlideUp = slideDownInFlight || visibleButOffscreen || !visible;
        if (!selected || !needsSlideUp)
            continue;
        if (host == screenshots && !values.m_isDragging) {
            logRevealDebugEvent(revealtrace::showWindowScreenshots, [&] {
                return revealtrace::showWindowScreenshotsDetails(visible, slideDownInFlight,
                                                                 visibleButOffscreen);
            });
            host->resetInactivityTimer();
            host->resetShelfSize(dockSizeOverride);
            host->addTrackingAreaToTheWindow();
            host->updateIcons(QStringLiteral("none"));
            slideUpList.append(host);
        } else if (isFiles) {
            logRevealDebugEvent(revealtrace::showWindowFiles, [&] {
                return revealtrace::showWindowFilesDetails(visible, slideDownInFlight, visibleButOffscreen,
                                                           values.m_isDragging);
            });
            host->resetInactivityTimer();
            host->resetShelfSize(dockSizeOverride);
            host->addTrackingAreaToTheWindow();
            host->updateIcons(QStringLiteral("none"));
            if (values.m_isDragging && !atCursor) {
                // A drag shows the Files shelf at once, as a drop target.
                m_shelfTransitionTokens.cancelTransition(window);
                if (host->isShelfWindow()) {
                    host->dropPendingAutoHideFrameLayout();
                    host->setAllowsOffscreenAutoHideFrame(false);
                }
                m_isAnimatingSlideDown.insert(window, false);
                m_isAnimatingSlideUp.insert(window, false);
                host->makeKeyAndOrderFront();
                host->applyZoomWindowEffect();
            } else {
                slideUpList.append(host);
            }
        }
    }
}

void RevealEngine::completeShow(const QUuid& identity, const QString& caller) {
    if (!m_activeRevealRequest || *m_activeRevealRequest != identity)
        return;
    RevealModuleValues& values = revealModuleValues();
    m_activeRevealRequest.reset();
    values.m_unhidingInProgress = false;
    const std::optional<QPointF> pointer = pointerLocation();
    for (RevealShelfHost* host : shelfHosts()) {
        if (pointer && host->isWindowVisible())
            host->resyncIconHover(*pointer);
    }
    logRevealDebugEvent(revealtrace::showComplete, [&] {
        const RevealShelfHost* files = m_ports.m_filesHost;
        const RevealShelfHost* screenshots = m_ports.m_screenshotsHost;
        return revealtrace::showCompleteDetails(
            caller, values.m_isKestrupHidden, files && files->window() && files->isWindowVisible(),
            screenshots && screenshots->window() && screenshots->isWindowVisible(),
            m_hoverTimer.isValid() && !m_hoverTimer.isFinished(),
            hotAreaDebugDescription(pointer.value_or(QPointF())));
    });
    if (shouldKeepShelvesHidden(true)) {
        // A pointer that already left enters the hidden-mode decision at once.
        if (m_showHideSeams.m_updateReverseHideEdgeSensors)
            m_showHideSeams.m_updateReverseHideEdgeSensors(QStringLiteral("show.complete"));
        if (m_showHideSeams.m_handleHideModePointerEvent)
            m_showHideSeams.m_handleHideModePointerEvent(pointerLocation().value_or(QPointF()));
    }
}

QRectF RevealEngine::currentShelfFrame(const RevealShelfHost* host) const {
    const QObject* window = host->window();
    const auto resting = shelfRestingFrames().constFind(window);
    const bool hasResting = resting != shelfRestingFrames().constEnd();
    if ((m_isAnimatingSlideDown.value(window, false) || m_isAnimatingSlideUp.value(window, false)) &&
        hasResting)
        return *resting;
    const QRectF frame = host->windowFrame();
    if (host->isWindowVisible() && rectIntersectsAnyScreen(frame))
        return frame;
    if (hasResting)
        return *resting;
    if (const std::optional<QRectF> position = host->positionRect())
        return *position;
    return frame;
}

void RevealEngine::parkHiddenShelvesOffscreen() {
    const QString edge = resolveEdgeForDock();
    for (RevealShelfHost* host : shelfHosts()) {
        if (host->isWindowVisible())
            continue;
        const QRectF resting = currentShelfFrame(host);
        storeRestingFrame(host, resting);
        host->setWindowFrame(offscreenShelfFrame(edge, resting, slideScreenFrame(host, resting)), false);
    }
}

void RevealEngine::resetAutoHideRevealReadability() {
    for (RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (host && host->usesAutoHideRevealReadability().value_or(false))
            host->setUsesAutoHideRevealReadability(false);
    }
}

} // namespace kestrup
