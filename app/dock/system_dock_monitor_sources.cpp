#include "app/dock/system_dock_monitor_sources.h"

#include "app/dock/dock_geometry.h"
#include "platform/dock/dock.h"
#include "platform/permissions/permission_probe.h"
#include "platform/screens/screens.h"

namespace kestrup {

SystemDockMonitorSources::SystemDockMonitorSources(Dock& dock, const PermissionProbe& probe)
    : m_dock(dock), m_probe(probe) {}

SystemDockMonitorSources::~SystemDockMonitorSources() {
    for (QMetaObject::Connection* connection :
         {&m_preferencesChanged, &m_autoHideChanged, &m_appeared, &m_went, &m_listChanged})
        QObject::disconnect(*connection);
}

void SystemDockMonitorSources::synchronizeDockPreferences() {
    m_dock.synchronizeSuite();
}

QVariant SystemDockMonitorSources::dockPreference(const QString& key) const {
    return m_dock.suiteValue(key);
}

void SystemDockMonitorSources::setDockNotificationHandler(std::function<void(const QString& name)> handler) {
    QObject::disconnect(m_preferencesChanged);
    QObject::disconnect(m_autoHideChanged);
    if (!handler)
        return;
    m_preferencesChanged = QObject::connect(&m_dock, &Dock::preferencesChanged, [handler] {
        handler(QString::fromLatin1(kDockPreferencesChangedNotification));
    });
    m_autoHideChanged = QObject::connect(&m_dock, &Dock::autoHideChanged, [handler] {
        handler(QString::fromLatin1(kDockAutoHideChangedNotification));
    });
}

std::optional<qint32> SystemDockMonitorSources::dockProcessIdentifier() const {
    const std::optional<DockWindow> window = m_dock.dockWindow();
    if (!window || !window->m_processId)
        return std::nullopt;
    return static_cast<qint32>(*window->m_processId);
}

void SystemDockMonitorSources::setDockProcessHandler(std::function<void(DockProcessEvent event)> handler) {
    QObject::disconnect(m_appeared);
    QObject::disconnect(m_went);
    if (!handler)
        return;
    m_appeared = QObject::connect(&m_dock, &Dock::dockWindowAppeared,
                                  [handler](const DockWindow&) { handler(DockProcessEvent::launched); });
    m_went = QObject::connect(&m_dock, &Dock::dockWindowWent,
                              [handler](const DockWindow&) { handler(DockProcessEvent::terminated); });
}

bool SystemDockMonitorSources::isAccessibilityTrusted() const {
    return m_probe.isAccessibilityTrusted();
}

std::optional<DockMonitorSources::DockListElement>
SystemDockMonitorSources::findDockList(qint32 processIdentifier) const {
    // The Dock's window is its tile list.
    const std::optional<DockWindow> window = m_dock.dockWindow();
    if (!window || !window->m_processId || *window->m_processId != processIdentifier)
        return std::nullopt;
    return window->m_window;
}

std::optional<QRectF> SystemDockMonitorSources::dockListFrame(DockListElement list) const {
    const std::optional<DockWindow> window = m_dock.dockWindow();
    if (!window || window->m_window != list)
        return std::nullopt;
    const Screens& screens = Screens::shared();
    const std::optional<double> top = dockSpaceTop(screens.screens());
    if (!top)
        return std::nullopt;
    return dockSpaceRect(screens.fromQt(window->m_frame), *top);
}

std::optional<int> SystemDockMonitorSources::dockListItemCount(DockListElement) const {
    // A dock window does not tell how many tiles it shows.
    return std::nullopt;
}

DockMonitorSources::DockListObservation
SystemDockMonitorSources::installDockListObserver(qint32 processIdentifier, DockListElement list,
                                                  std::function<void(DockListEvent event)> handler) {
    removeDockListObserver();
    DockListObservation observation;
    if (!handler || findDockList(processIdentifier) != list)
        return observation;
    m_listChanged =
        QObject::connect(&m_dock, &Dock::dockWindowChanged, [handler, list](const DockWindow& window) {
            if (window.m_window == list)
                handler(DockListEvent::treeChanged);
        });
    observation.m_installed = true;
    // Pointer movement over the tiles has no source on Linux.
    observation.m_selectionNotificationRegistered = false;
    return observation;
}

void SystemDockMonitorSources::removeDockListObserver() {
    QObject::disconnect(m_listChanged);
}

} // namespace kestrup
