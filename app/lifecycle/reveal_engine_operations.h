#pragma once

// The delegate's reveal engine operations answered by the engine itself
// (app/reveal), which this object owns. Operations the engine does not have
// yet keep the interface's defaults. Main thread.

#include "app/lifecycle/app_delegate_services.h"
#include "app/reveal/reveal_engine.h"

#include <functional>
#include <memory>

namespace kestrup {

class EngineRevealOperations final : public RevealEngineOperations {
public:
    // `ports` without a Dock size: the application delegate's Dock size probe.
    explicit EngineRevealOperations(RevealEnginePorts ports = {});
    ~EngineRevealOperations() override;

    RevealEngine& engine() { return *m_engine; }

    void refreshDockAutoHideCache() override { m_engine->refreshDockAutoHideCache(); }
    bool shouldKeepShelvesHidden(bool refreshDockState) override {
        return m_engine->shouldKeepShelvesHidden(refreshDockState);
    }
    bool isReverseHideVisibleModeActive(bool refreshDockState) override {
        return m_engine->isReverseHideVisibleModeActive(refreshDockState);
    }
    bool hideModeDecisionForInteraction(bool forceRefresh) override {
        return m_engine->hideModeDecisionForInteraction(forceRefresh);
    }
    void setShelfHosts(RevealShelfHost* files, RevealShelfHost* screenshots) override;
    void setFullScreenExplanationClearer(std::function<void()> clear) override;
    void logRevealDebugEvent(const QString& event, bool signatureDedupe, bool force, double minimumInterval,
                             const std::function<QString()>& details) override {
        m_engine->logRevealDebugEvent(event, signatureDedupe, force, minimumInterval, details);
    }
    AutoHideState hideStateSummary() override;
    QStringList fullScreenAppNames() override { return m_engine->fullScreenAppNames(); }
    std::optional<Screen> shelvesScreen() override { return m_engine->shelvesScreen(); }
    bool clearStaleFullScreenState(const QString& source) override {
        return m_engine->clearStaleFullScreenState(source);
    }
    void clearOrdinaryDockRevealMeasurement() override { m_engine->m_ordinaryDockRevealMeasurement.reset(); }
    bool isDockHidden() const override;
    bool fullScreenWindowFound() const override;
    void clearRevealFlags() override;
    bool shelvesHidden() const override;
    void setShelvesHidden(bool hidden) override;
    void setRestingFrame(ShelfKind kind, const QRectF& frame) override;
    void clearSlideState(ShelfKind kind) override;
    void raiseDockScreenChangedFlag() override;

    // Pointer monitoring.
    void monitorMouseMovement(bool checkNow) override {
        m_engine->monitorMouseMovement(std::nullopt, checkNow);
    }
    void disableHideModeMotionMonitoring() override { m_engine->disableHideModeMotionMonitoring(); }
    void restartMouseMonitoring(const std::optional<Screen>& screen, bool immediate) override {
        m_engine->restartMouseMonitoring(screen, immediate);
    }
    void stopHideModePointerMonitors() override { m_engine->removeHideModeHotAreaMonitors(); }
    void removeModifierKeyMonitors() override { m_engine->removeModifierKeyMonitors(); }
    void removeEventMonitor(quint64 token) override { m_engine->pointerMonitors().removeMonitor(token); }

    // Full-screen detection and desktop changes.
    void checkIfAnyWindowOccupiesEntireScreen(const QString& caller) override {
        m_engine->checkIfAnyWindowOccupiesEntireScreen(caller);
    }
    void handleSpaceDidChange() override { m_engine->handleSpaceDidChange(); }
    void recoverFromStaleFullScreenState(const QString& source) override {
        m_engine->recoverFromStaleFullScreenState(source);
    }
    QList<FullscreenHideEvidence> fullScreenAppEvidence() override;
    void setFullScreenDelegateHooks(FullScreenDelegateHooks hooks) override;

    // Showing and hiding the shelves.
    void showKestrup(const RevealShowRequest& request) override { m_engine->showKestrup(request); }
    void hideKestrupWindows(bool force, std::optional<double> mouseSpeed) override {
        m_engine->hideKestrupWindows(force, mouseSpeed);
    }
    void applyFilesShelfKeepVisibleOverride() override { m_engine->applyFilesShelfKeepVisibleOverride(); }
    void peekShelvesOnDragStart() override { m_engine->peekShelvesOnDragStart(); }
    void checkMousePosition(const Screen& screen) override { m_engine->checkMousePosition(screen); }
    void handleMouseExitedBottom(const QString& caller, std::optional<double> mouseSpeed) override {
        m_engine->handleMouseExitedBottom(caller, mouseSpeed);
    }
    void hideScreenshotsShelfImmediately() override { m_engine->hideScreenshotsShelfImmediately(); }

    // Re-applying the hiding state, the hide toggle's title and the task-bar
    // icon.
    void handleDockHiddenState() override { m_engine->handleDockHiddenState(); }
    void handleDockHiddenStateLite() override { m_engine->handleDockHiddenStateLite(); }
    QString hideToggleMenuTitle(bool refresh) override;
    bool applyAppIconDockVisibility(bool show) override;
    // The edge sensors: the wake recovery forgets them.
    void discardReverseHideEdgeSensors(const QString& reason) override {
        m_engine->discardReverseHideEdgeSensors(reason);
    }

private:
    void connectEngineParts();
    const QObject* windowOf(ShelfKind kind) const;

    std::shared_ptr<std::function<void()>> m_clearExplanation;
    std::shared_ptr<FullScreenDelegateHooks> m_fullScreenHooks;
    std::unique_ptr<RevealEngine> m_engine;
};

} // namespace kestrup
