#include "app/lifecycle/files_shelf_hide_mode_bridge.h"

#include "app/reveal/reveal_show_request.h"

namespace kestrup {

bool RevealEngineHideModeBridge::shouldKeepShelvesHidden(bool freshDockReading) {
    return m_engine->shouldKeepShelvesHidden(freshDockReading);
}

void RevealEngineHideModeBridge::showKestrup(const ShowKestrupRequest& request) {
    RevealShowRequest reveal;
    reveal.m_superInstantShow = request.m_superInstant;
    reveal.m_instantShow = request.m_instant;
    reveal.m_mouseHoverCall = request.m_isHoverCall;
    reveal.m_ignoreIsKestrupHidden = request.m_ignoreIsKestrupHidden;
    reveal.m_caller = request.m_caller;
    reveal.m_mouseSpeed = request.m_mouseSpeed;
    reveal.m_resetBoth = request.m_revealBothShelves;
    m_engine->showKestrup(reveal);
}

void RevealEngineHideModeBridge::disableHideModeMotionMonitoring() {
    m_engine->disableHideModeMotionMonitoring();
}

void RevealEngineHideModeBridge::applyFilesVisibleOverride(const QString& source) {
    Q_UNUSED(source); // the override is the same whoever asks
    m_engine->applyFilesShelfKeepVisibleOverride();
}

bool RevealEngineHideModeBridge::isReverseHideVisibleModeActive() {
    return m_engine->isReverseHideVisibleModeActive(false);
}

void RevealEngineHideModeBridge::restartMouseMonitoring(const std::optional<Screen>& screen, bool immediate) {
    m_engine->restartMouseMonitoring(screen, immediate);
}

void RevealEngineHideModeBridge::hideKestrupWindows(bool force, std::optional<double> mouseSpeed) {
    m_engine->hideKestrupWindows(force, mouseSpeed);
}

void RevealEngineHideModeBridge::monitorMouseMovement(const std::optional<Screen>& screen, bool evaluateNow) {
    m_engine->restartMouseMonitoring(screen, evaluateNow);
}

} // namespace kestrup
