#pragma once

// The Dock geometry monitor's sources on the running system: the Dock
// stand-in (platform/dock) for the suite, the Dock's window and their
// announcements, and the permission probe for the trust question.

#include "app/dock/dock_monitor_sources.h"

#include <QMetaObject>

namespace kestrup {

class Dock;
class PermissionProbe;

class SystemDockMonitorSources : public DockMonitorSources {
public:
    // `dock` and `probe` are not owned and outlive the sources. Main thread.
    SystemDockMonitorSources(Dock& dock, const PermissionProbe& probe);
    ~SystemDockMonitorSources() override;
    SystemDockMonitorSources(const SystemDockMonitorSources&) = delete;
    SystemDockMonitorSources& operator=(const SystemDockMonitorSources&) = delete;

    void synchronizeDockPreferences() override;
    QVariant dockPreference(const QString& key) const override;
    void setDockNotificationHandler(std::function<void(const QString& name)> handler) override;

    std::optional<qint32> dockProcessIdentifier() const override;
    void setDockProcessHandler(std::function<void(DockProcessEvent event)> handler) override;
    bool isAccessibilityTrusted() const override;

    std::optional<DockListElement> findDockList(qint32 processIdentifier) const override;
    std::optional<QRectF> dockListFrame(DockListElement list) const override;
    std::optional<int> dockListItemCount(DockListElement list) const override;
    DockListObservation installDockListObserver(qint32 processIdentifier, DockListElement list,
                                                std::function<void(DockListEvent event)> handler) override;
    void removeDockListObserver() override;

private:
    Dock& m_dock;
    const PermissionProbe& m_probe;
    QMetaObject::Connection m_preferencesChanged;
    QMetaObject::Connection m_autoHideChanged;
    QMetaObject::Connection m_appeared;
    QMetaObject::Connection m_went;
    QMetaObject::Connection m_listChanged;
};

} // namespace kestrup
