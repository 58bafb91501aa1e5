#include "app/lifecycle/reveal_engine_operations.h"

#include "app/dock/dock_size_probes.h"
#include "app/foundation/localized.h"
#include "app/foundation/log.h"
#include "app/lifecycle/app_delegate.h"
#include "app/preferences/setting_values.h"
#include "app/reveal/reveal_values.h"
#include "platform/application/activation_policy.h"

#include <algorithm>

namespace kestrup {

namespace {

// Clears and updates the explanation and shows notices through whatever the
// delegate installed, none at first.
class ClearerStatusUi final : public RevealStatusUi {
public:
    ClearerStatusUi(std::shared_ptr<std::function<void()>> clear,
                    std::shared_ptr<FullScreenDelegateHooks> hooks)
        : m_clear(std::move(clear)), m_hooks(std::move(hooks)) {}
    void clearFullScreenExplanation() override {
        if (*m_clear)
            (*m_clear)();
    }
    void updateFullScreenExplanation(const QMap<QString, bool>& evidence,
                                     const std::optional<Screen>& screen) override {
        if (m_hooks->m_updateExplanation)
            m_hooks->m_updateExplanation(evidence, screen);
    }
    void showStatusPopover(const QString& text, double showDelay, double displayTime) override {
        if (m_hooks->m_showStatusPopover)
            m_hooks->m_showStatusPopover(text, showDelay, displayTime);
    }

private:
    std::shared_ptr<std::function<void()>> m_clear;
    std::shared_ptr<FullScreenDelegateHooks> m_hooks;
};

} // namespace

EngineRevealOperations::EngineRevealOperations(RevealEnginePorts ports)
    : m_clearExplanation(std::make_shared<std::function<void()>>()),
      m_fullScreenHooks(std::make_shared<FullScreenDelegateHooks>()) {
    if (!ports.m_measuredDockSize)
        ports.m_measuredDockSize = [] { return appDelegateGetDockSize(); };
    if (!ports.m_statusUi)
        ports.m_statusUi = std::make_shared<ClearerStatusUi>(m_clearExplanation, m_fullScreenHooks);
    m_engine = std::make_unique<RevealEngine>(std::move(ports));
    // The show and hide reach pointer monitoring and the edge sensors
    // through these operations, whichever object answers them.
    RevealShowHideSeams& seams = m_engine->m_showHideSeams;
    seams.m_monitorMouseMovement = [this](const std::optional<Screen>& screen, bool checkNow) {
        restartMouseMonitoring(screen, checkNow);
    };
    seams.m_disableHideModeMotionMonitoring = [this] { disableHideModeMotionMonitoring(); };
    connectEngineParts();
}

void EngineRevealOperations::connectEngineParts() {
    // The engine's parts reach each other through their seams, so each can be
    // tested on its own; in the program they are the engine's own operations.
    RevealEngine* engine = m_engine.get();
    const auto show = [engine](const RevealShowRequest& request) { engine->showKestrup(request); };
    const auto hide = [engine](bool force, std::optional<double> speed) {
        engine->hideKestrupWindows(force, speed);
    };

    // A pointer that already left when a reveal completes enters the
    // hidden-mode decision at once.
    m_engine->m_showHideSeams.m_handleHideModePointerEvent = [engine](const QPointF& location) {
        engine->handleHideModePointerEvent(true, 0, true, std::nullopt, location);
    };

    RevealPointerSeams& pointer = engine->m_pointerSeams;
    pointer.m_showKestrup = show;
    pointer.m_hideKestrupWindows = hide;
    pointer.m_applyFilesShelfKeepVisibleOverride = [engine] { engine->applyFilesShelfKeepVisibleOverride(); };
    pointer.m_resetAutoHideRevealReadability = [engine] { engine->resetAutoHideRevealReadability(); };
    pointer.m_confirmedFullScreenAppOnScreen = [engine](const Screen& screen) {
        const QList<FullScreenAppEvidence> evidence = engine->fullScreenAppEvidence(screen);
        return std::any_of(evidence.cbegin(), evidence.cend(),
                           [](const FullScreenAppEvidence& app) { return app.m_axConfirmed; });
    };

    // The edge sensors: placed after a reveal and by the pointer logic, taken
    // down when the shelves hide.
    const auto updateSensors = [engine](const QString& reason) {
        engine->updateReverseHideEdgeSensors(reason);
    };
    const auto removeSensors = [engine](const QString& reason) {
        engine->removeReverseHideEdgeSensors(reason);
    };
    m_engine->m_showHideSeams.m_updateReverseHideEdgeSensors = updateSensors;
    m_engine->m_showHideSeams.m_removeReverseHideEdgeSensors = removeSensors;
    pointer.m_updateReverseHideEdgeSensors = updateSensors;
    pointer.m_removeReverseHideEdgeSensors = removeSensors;

    RevealFullScreenActions& fullScreen = engine->fullScreenActions();
    fullScreen.m_showKestrup = show;
    fullScreen.m_hideKestrupWindows = hide;
    fullScreen.m_monitorMouseMovement = [engine](const std::optional<Screen>& screen, bool checkNow) {
        engine->monitorMouseMovement(screen, checkNow);
    };
    fullScreen.m_disableHideModeMotionMonitoring = [engine] { engine->disableHideModeMotionMonitoring(); };

    RevealDockHiddenStateActions& dockHidden = engine->m_dockHiddenStateActions;
    dockHidden.m_showKestrup = show;
    dockHidden.m_hideKestrupWindows = hide;
    dockHidden.m_applyFilesShelfKeepVisibleOverride = [engine] {
        engine->applyFilesShelfKeepVisibleOverride();
    };
    dockHidden.m_monitorMouseMovement = [engine](const std::optional<Screen>& screen, bool checkNow) {
        engine->monitorMouseMovement(screen, checkNow);
    };
    dockHidden.m_restartMouseMonitoring = [engine](const std::optional<Screen>& screen, bool checkNow) {
        engine->restartMouseMonitoring(screen, checkNow);
    };
    dockHidden.m_disableHideModeMotionMonitoring = [engine] { engine->disableHideModeMotionMonitoring(); };
}

EngineRevealOperations::~EngineRevealOperations() = default;

void EngineRevealOperations::setShelfHosts(RevealShelfHost* files, RevealShelfHost* screenshots) {
    m_engine->setFilesHost(files);
    m_engine->setScreenshotsHost(screenshots);
}

void EngineRevealOperations::setFullScreenExplanationClearer(std::function<void()> clear) {
    *m_clearExplanation = std::move(clear);
}

AutoHideState EngineRevealOperations::hideStateSummary() {
    const HideStateSummary summary = m_engine->hideStateSummary(false);
    AutoHideState state;
    state.m_dockAutoHiding = summary.m_dockAutoHide;
    state.m_fullScreenAppNames = summary.m_fullScreenApps;
    state.m_hiding = summary.m_hiding;
    return state;
}

QString EngineRevealOperations::hideToggleMenuTitle(bool refresh) {
    const HideStateSummary summary = m_engine->hideStateSummary(refresh);
    QString title =
        localized(summary.m_hiding ? QStringLiteral("Turn Hiding Off") : QStringLiteral("Turn Hiding On"));
    if (!summary.m_hiding)
        return title;
    AutoHideState state;
    state.m_dockAutoHiding = summary.m_dockAutoHide;
    state.m_fullScreenAppNames = summary.m_fullScreenApps;
    // Hide mode the user switched on is no reason of its own.
    const QStringList reasons = AppDelegate::hideReasons(state);
    if (!reasons.isEmpty())
        title += QStringLiteral(" (") + reasons.join(QStringLiteral(", ")) + QLatin1Char(')');
    return title;
}

bool EngineRevealOperations::applyAppIconDockVisibility(bool show) {
    settingValues().showAppIconInDockPref.set(show);
    // An icon in the task bar is the regular policy; none is the accessory one.
    const ActivationPolicy wanted = show ? ActivationPolicy::regular : ActivationPolicy::accessory;
    if (activationPolicy() == wanted)
        return true;
    const bool success = setActivationPolicy(wanted);
    const auto text = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    logMessage(QStringLiteral("Applied Dock icon visibility preference: showAppIconInDock=") + text(show) +
               QStringLiteral(", success=") + text(success));
    return success;
}

bool EngineRevealOperations::isDockHidden() const {
    return revealModuleValues().m_isDockHidden;
}

bool EngineRevealOperations::fullScreenWindowFound() const {
    return revealModuleValues().m_fullScreenWindowFound;
}

void EngineRevealOperations::clearRevealFlags() {
    RevealModuleValues& values = revealModuleValues();
    values.m_isDockHidden = false;
    values.m_fullScreenWindowFound = false;
    values.m_fullScreenWindowFoundFromYCheck = false;
}

bool EngineRevealOperations::shelvesHidden() const {
    return revealModuleValues().m_isKestrupHidden;
}

void EngineRevealOperations::setShelvesHidden(bool hidden) {
    revealModuleValues().m_isKestrupHidden = hidden;
}

const QObject* EngineRevealOperations::windowOf(ShelfKind kind) const {
    const RevealShelfHost* host =
        kind == ShelfKind::files ? m_engine->filesHost() : m_engine->screenshotsHost();
    return host ? host->window() : nullptr;
}

void EngineRevealOperations::setRestingFrame(ShelfKind kind, const QRectF& frame) {
    if (const QObject* window = windowOf(kind))
        shelfRestingFrames().insert(window, frame);
}

void EngineRevealOperations::clearSlideState(ShelfKind kind) {
    const QObject* window = windowOf(kind);
    if (!window)
        return;
    m_engine->m_isAnimatingSlideDown.remove(window);
    m_engine->m_isAnimatingSlideUp.remove(window);
    m_engine->m_shelfTransitionTokens.cancelTransition(window);
}

QList<FullscreenHideEvidence> EngineRevealOperations::fullScreenAppEvidence() {
    QList<FullscreenHideEvidence> result;
    for (const FullScreenAppEvidence& evidence : m_engine->fullScreenAppEvidence())
        result.append({evidence.m_appName, evidence.m_axConfirmed});
    return result;
}

void EngineRevealOperations::setFullScreenDelegateHooks(FullScreenDelegateHooks hooks) {
    *m_fullScreenHooks = hooks;
    RevealFullScreenActions& actions = m_engine->fullScreenActions();
    actions.m_closeSettingsWindow = hooks.m_closeSettingsWindow;
    actions.m_updateDockGeometryMonitoring = hooks.m_updateDockGeometryMonitoring;
    actions.m_refreshDetectedFullScreenApps = hooks.m_refreshDetectedFullScreenApps;
    m_engine->m_dockHiddenStateActions.m_updateDockGeometryMonitoring = hooks.m_updateDockGeometryMonitoring;
}

void EngineRevealOperations::raiseDockScreenChangedFlag() {
    revealModuleValues().m_forceShelfReposition = true;
}

} // namespace kestrup
