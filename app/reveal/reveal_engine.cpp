#include "app/reveal/reveal_engine.h"

#include "app/dock/dock_utilities.h"
#include "app/dock/window_scans.h"
#include "platform/input/raw_input_source.h"

namespace kestrup {

std::optional<QPointF> RevealPointerSource::pointerLocation() const {
    return input::RawInputSource::shared().pointerLocation();
}

QList<WindowInfo> RevealWindowList::onScreenWindows() {
    return copyWindowInfoList(WindowListOption::onScreenOnly).value_or(QList<WindowInfo>());
}

QList<WindowInfo> RevealWindowList::fullscreenScanWindows() {
    return WindowScans::fullscreenScanWindowList();
}

bool RevealWindowList::isFullScreenConfirmed(qint32 processId, const Screen& screen,
                                             FullscreenConfirmationCache& cache) {
    return WindowScans::isAccessibilityConfirmedFullscreen(processId, screen, cache);
}

RevealEngine::RevealEngine(RevealEnginePorts ports) : m_ports(std::move(ports)), m_trace(m_ports.m_clock) {
    if (!m_ports.m_windowList)
        m_ports.m_windowList = std::make_shared<RevealWindowList>();
    if (!m_ports.m_pointer)
        m_ports.m_pointer = std::make_shared<RevealPointerSource>();
    if (!m_ports.m_statusUi)
        m_ports.m_statusUi = std::make_shared<RevealStatusUi>();
    if (!m_ports.m_windowWorkspace)
        m_ports.m_windowWorkspace = [](qint64 number) {
            return WindowScans::workspaceForWindowNumber(number);
        };
    m_currentAutoHideDelay = dock().autoHideDelay();
    m_currentAutoTimeModifier = dock().autoHideTimeModifier();
}

RevealEngine::~RevealEngine() {
    *m_alive = false;
    // The edge sensor windows go with the engine: nothing else would take
    // them down.
    if (m_edgeSensorWindows) {
        for (const ReverseHideEdgeSensorWindow& sensor : std::as_const(m_reverseHideEdgeSensorWindows))
            m_edgeSensorWindows->close(sensor.m_window);
    }
}

double RevealEngine::uptime() const {
    return m_ports.m_clock ? m_ports.m_clock->uptime() : dispatch::uptime();
}

DockUtilities& RevealEngine::dock() const {
    return m_ports.m_dock ? *m_ports.m_dock : DockUtilities::shared();
}

std::optional<QPointF> RevealEngine::pointerLocation() const {
    return m_ports.m_pointer->pointerLocation();
}

} // namespace kestrup
