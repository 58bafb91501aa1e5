// Desktop (Space) changes: a burst of changes gives one debounced pass of the
// full-screen detection, which hides the shelves or brings them to the
// current desktop, followed by rechecks while full-screen windows settle.

#include "app/foundation/helpers/screen_names.h"
#include "app/foundation/log.h"
#include "app/reveal/reveal_engine.h"
#include "app/reveal/reveal_values.h"

namespace kestrup {

namespace {

constexpr double kSpaceChangeDebounce = 0.05;
constexpr double kFollowUpMoveDelay = 0.18;
constexpr double kSettleRecheckDelay = 1.2;
constexpr double kLateSettleRecheckDelay = 2.5;
// The re-render chain: detections 0.3, 0.9 and 1.8 s after it starts.
constexpr double kRerenderFirstDelay = 0.3;
constexpr double kRerenderSecondDelay = 0.6;
constexpr double kRerenderThirdDelay = 0.9;

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void RevealEngine::handleSpaceDidChange() {
    m_ordinaryDockRevealMeasurement.reset();
    m_hoverTimer.cancel();
    m_hoverTimer = {};
    m_latestFullscreenPointerSample.reset();
    m_debounceWorkItem.cancel();
    RevealModuleValues& values = revealModuleValues();
    values.m_forceShelfReposition = true;
    logMessage(QStringLiteral("🔎 [SpaceDebug] >>> handleSpaceDidChange fired, isKestrupHidden=") +
               flag(values.m_isKestrupHidden) + QStringLiteral(" fullScreenWindowFound(pre)=") +
               flag(values.m_fullScreenWindowFound));
    if (m_fullScreenActions.m_closeSettingsWindow)
        m_fullScreenActions.m_closeSettingsWindow();

    m_debounceWorkItem = dispatch::runAfter(kSpaceChangeDebounce, [this,
                                                                   alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        logMessage(QStringLiteral("🔎 [SpaceDebug] handleSpaceDidChange debounced work starting"));
        rerenderAfterSpaceChange();
        checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("handleSpaceDidChange"));
        const bool shouldHideNow = shouldKeepShelvesHidden(true);
        RevealModuleValues& current = revealModuleValues();
        logMessage(
            QStringLiteral("🔎 [SpaceDebug] handleSpaceDidChange post-detection: fullScreenWindowFound=") +
            flag(current.m_fullScreenWindowFound) + QStringLiteral(" shouldHideNow=") + flag(shouldHideNow) +
            QStringLiteral(" isKestrupHidden=") + flag(current.m_isKestrupHidden));
        if (shouldHideNow) {
            if (m_fullScreenActions.m_hideKestrupWindows)
                m_fullScreenActions.m_hideKestrupWindows(false, std::nullopt);
        } else {
            moveShelvesToActiveSpace(QStringLiteral("handleSpaceDidChange"));
            dispatch::runAfter(kFollowUpMoveDelay, [this, alive] {
                if (!alive.expired())
                    moveShelvesToActiveSpace(QStringLiteral("handleSpaceDidChange_followUp"));
            });
            logMessage(QStringLiteral("Space change: skipping forced hide because hide mode is not active."));
        }
        m_spaceSettleRecheckWorkItem.cancel();
        m_spaceSettleRecheckWorkItem = dispatch::runAfter(kSettleRecheckDelay, [this, alive] {
            if (!alive.expired())
                checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("handleSpaceDidChange_settleRecheck"));
        });
        m_spaceLateSettleRecheckWorkItem.cancel();
        m_spaceLateSettleRecheckWorkItem = dispatch::runAfter(kLateSettleRecheckDelay, [this, alive] {
            if (!alive.expired())
                checkIfAnyWindowOccupiesEntireScreen(
                    QStringLiteral("handleSpaceDidChange_lateSettleRecheck"));
        });
    });
}

void RevealEngine::rerenderAfterSpaceChange() {
    logMessage(QStringLiteral("Change in space detected...re-rendering the app"));
    // Not kept: a second change starts a second chain beside this one.
    dispatch::runAfter(kRerenderFirstDelay, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        scheduleFullScreenRecheck(
            [this, alive] {
                if (alive.expired())
                    return;
                scheduleFullScreenRecheck(
                    [this, alive] {
                        if (!alive.expired())
                            checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("none"));
                    },
                    kRerenderThirdDelay);
            },
            kRerenderSecondDelay);
    });
}

void RevealEngine::scheduleFullScreenRecheck(std::function<void()> next, double delay) {
    checkIfAnyWindowOccupiesEntireScreen(QStringLiteral("none"));
    dispatch::runAfter(delay, std::move(next));
}

void RevealEngine::moveShelvesToActiveSpace(const QString& reason) {
    if (shouldKeepShelvesHidden(true)) {
        logMessage(QStringLiteral("Space change (") + reason +
                   QStringLiteral("): hide mode active, skipping visible shelf move."));
        return;
    }
    const std::optional<Screen> screen = shelfTargetScreen();
    logMessage(QStringLiteral("Space change (") + reason +
               QStringLiteral("): moving shelves to active Space on screen ") + screenDisplayName(screen) +
               QStringLiteral("."));
    for (RevealShelfHost* host : {m_ports.m_filesHost, m_ports.m_screenshotsHost}) {
        if (!host || !host->window())
            continue;
        host->moveToActiveSpaceBehaviour();
        host->placeNextToDock(screen, reason);
        if (host->isWindowVisible())
            host->orderFrontRegardless();
    }
}

} // namespace kestrup
