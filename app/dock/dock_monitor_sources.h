#pragma once

// What the Dock geometry monitor reads of the Dock, and the changes it is
// told of. The program connects it to the Dock stand-in; tests use a fake.
//
// On Linux the Dock is a dock-type window beside the main screen: its
// process is the window's _NET_WM_PID, its tile list is the window itself
// (the list frame is its frame), its launch and termination are the window
// appearing and going, and a ConfigureNotify or strut change on it is a
// change of its accessibility tree. The Dock's suite values and the
// "com.apple.dock.prefchanged" and "com.apple.dock.autohide" notifications
// come from the suite the stand-in reads. Selection changes of the tile list
// (the pointer moving over the tiles) have no Linux source.

#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kestrup {

class DockMonitorSources {
public:
    // The Dock's tile list, as the stand-in names it (a window id on X11).
    using DockListElement = quint64;

    enum class DockProcessEvent { launched, terminated };
    enum class DockListEvent {
        // Any change of the list but a selection: tiles created or destroyed,
        // the list moved or resized (ConfigureNotify, a strut change).
        treeChanged,
        // The pointer moved over the tiles ("AXSelectedChildrenChanged").
        selectedChildrenChanged,
    };

    // What installing an observer on the tile list gave.
    struct DockListObservation {
        // False when the observer could not be made; `m_errorCode` says why.
        bool m_installed = false;
        int m_errorCode = 0;
        // Whether selection changes will be reported.
        bool m_selectionNotificationRegistered = false;
        // The error of a selection registration that failed, when it did.
        std::optional<int> m_selectionRegistrationError;
    };

    virtual ~DockMonitorSources() = default;

    // --- the Dock's suite ---------------------------------------------------
    // Re-reads the suite, so values the Dock has just written are seen.
    virtual void synchronizeDockPreferences() = 0;
    // The suite's value for `key` exactly as stored; invalid when the key or
    // the suite is absent.
    virtual QVariant dockPreference(const QString& key) const = 0;
    // `handler` is called with "com.apple.dock.prefchanged" or
    // "com.apple.dock.autohide" whenever the Dock announces one, from any
    // thread. An empty handler stops the calls.
    virtual void setDockNotificationHandler(std::function<void(const QString& name)> handler) = 0;

    // --- the Dock process ---------------------------------------------------
    // The running Dock's process id; none when no Dock runs.
    virtual std::optional<qint32> dockProcessIdentifier() const = 0;
    // `handler` is called on the main thread when the Dock launches or
    // terminates. An empty handler stops the calls.
    virtual void setDockProcessHandler(std::function<void(DockProcessEvent event)> handler) = 0;
    // Whether the program may read and observe the Dock's tile list.
    virtual bool isAccessibilityTrusted() const = 0;

    // --- the tile list ------------------------------------------------------
    // The tile list of the Dock process `processIdentifier`; none when the
    // process shows none.
    virtual std::optional<DockListElement> findDockList(qint32 processIdentifier) const = 0;
    // The list's frame in the Dock's top-left space (see dock_geometry.h),
    // as read; none when it cannot be read.
    virtual std::optional<QRectF> dockListFrame(DockListElement list) const = 0;
    // The number of the list's children; none when they cannot be read.
    virtual std::optional<int> dockListItemCount(DockListElement list) const = 0;
    // Starts observing `list` of the Dock process `processIdentifier`,
    // replacing any observer made before; `handler` is called from any
    // thread for each change until `removeDockListObserver`.
    virtual DockListObservation installDockListObserver(qint32 processIdentifier, DockListElement list,
                                                        std::function<void(DockListEvent event)> handler) = 0;
    virtual void removeDockListObserver() = 0;
};

} // namespace kestrup
