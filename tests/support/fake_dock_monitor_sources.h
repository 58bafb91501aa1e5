#pragma once

// The Dock as the geometry monitor sees it, as plain values a test sets, with
// the handlers the monitor installs and counters of what it read.

#include "app/dock/dock_monitor_sources.h"
#include "platform/dispatch/dispatch.h"

#include <QList>
#include <QVariantMap>

namespace kestrup::test {

class FakeDockMonitorSources : public DockMonitorSources {
public:
    // --- the Dock a test describes ---
    QVariantMap m_preferences{{QStringLiteral("orientation"), QStringLiteral("bottom")},
                              {QStringLiteral("tilesize"), qlonglong(48)},
                              {QStringLiteral("largesize"), 128.0},
                              {QStringLiteral("magnification"), false}};
    std::optional<qint32> m_processIdentifier = 501;
    bool m_trusted = true;
    // The list the Dock process shows, and its frame in the Dock's space: a
    // bottom Dock on a 1440 x 900 screen.
    std::optional<DockListElement> m_list = 7;
    std::optional<QRectF> m_frame = QRectF(370, 830, 700, 70);
    std::optional<int> m_itemCount = 12;
    DockListObservation m_observation{true, 0, true, std::nullopt};

    // --- what the monitor did ---
    int m_synchronizeCount = 0;
    mutable QList<double> m_frameReadTimes; // uptime of each frame read
    int m_observerInstalls = 0;
    int m_observerRemovals = 0;
    std::function<void(const QString&)> m_notificationHandler;
    std::function<void(DockProcessEvent)> m_processHandler;
    std::function<void(DockListEvent)> m_listHandler;

    // --- events a test sends ---
    void announce(const QString& name) {
        if (m_notificationHandler)
            m_notificationHandler(name);
    }
    void terminateDock() {
        m_processIdentifier.reset();
        if (m_processHandler)
            m_processHandler(DockProcessEvent::terminated);
    }
    void launchDock(qint32 processIdentifier) {
        m_processIdentifier = processIdentifier;
        if (m_processHandler)
            m_processHandler(DockProcessEvent::launched);
    }
    void listEvent(DockListEvent event) {
        if (m_listHandler)
            m_listHandler(event);
    }
    int frameReads() const { return int(m_frameReadTimes.size()); }

    // --- DockMonitorSources ---
    void synchronizeDockPreferences() override { ++m_synchronizeCount; }
    QVariant dockPreference(const QString& key) const override { return m_preferences.value(key); }
    void setDockNotificationHandler(std::function<void(const QString&)> handler) override {
        m_notificationHandler = std::move(handler);
    }
    std::optional<qint32> dockProcessIdentifier() const override { return m_processIdentifier; }
    void setDockProcessHandler(std::function<void(DockProcessEvent)> handler) override {
        m_processHandler = std::move(handler);
    }
    bool isAccessibilityTrusted() const override { return m_trusted; }
    std::optional<DockListElement> findDockList(qint32 processIdentifier) const override {
        return processIdentifier == m_processIdentifier ? m_list : std::nullopt;
    }
    std::optional<QRectF> dockListFrame(DockListElement list) const override {
        m_frameReadTimes.append(dispatch::uptime());
        return list == m_list ? m_frame : std::nullopt;
    }
    std::optional<int> dockListItemCount(DockListElement list) const override {
        return list == m_list ? m_itemCount : std::nullopt;
    }
    DockListObservation installDockListObserver(qint32, DockListElement,
                                                std::function<void(DockListEvent)> handler) override {
        if (m_observation.m_installed) {
            ++m_observerInstalls;
            m_listHandler = std::move(handler);
        }
        return m_observation;
    }
    void removeDockListObserver() override {
        ++m_observerRemovals;
        m_listHandler = nullptr;
    }
};

} // namespace kestrup::test
