#pragma once

// The window scans: what the X server says of the managed windows at one
// moment, read afresh on every scan (never from a cache), so that the
// full-screen checks see the windows as they are now. A scan reads
// _NET_CLIENT_LIST_STACKING and each window's state, type, frame, desktop,
// process, class and opacity, all requests sent before the first reply is
// read. A window that disappears while it is read is left out.
//
// Geometries are device pixels in root-window coordinates (x right, y down),
// frames including the window manager's decorations (_NET_FRAME_EXTENTS).
// window_records.h turns a scan into the window-list records the
// full-screen detection reads.
//
// Code reaches it through `WindowScanner::shared()`, which tests replace with
// a fake (tests/support/fake_window_scanner.h). Main thread only.

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace kestrup {

// _NET_WM_DESKTOP of a window on every desktop.
inline constexpr quint32 kStickyDesktop = 0xFFFFFFFF;

struct ScannedWindow {
    quint32 m_window = 0;
    // _NET_WM_PID; none when the window does not say.
    std::optional<qint64> m_processId;
    // WM_CLASS.
    QString m_instanceName;
    QString m_className;
    // _NET_WM_WINDOW_TYPE holds _NET_WM_WINDOW_TYPE_DESKTOP or _DOCK.
    bool m_isDesktop = false;
    bool m_isDock = false;
    // The outer frame, decorations included.
    QRect m_frame;
    // The window and all its ancestors are mapped (map state Viewable).
    bool m_viewable = false;
    // _NET_WM_STATE holds _NET_WM_STATE_HIDDEN (minimised) or
    // _NET_WM_STATE_FULLSCREEN.
    bool m_hidden = false;
    bool m_fullScreen = false;
    // _NET_WM_DESKTOP as stored (kStickyDesktop for all desktops); none
    // without one.
    std::optional<quint32> m_desktop;
    // _NET_WM_WINDOW_OPACITY as stored (0xFFFFFFFF is opaque); none without one.
    std::optional<quint32> m_opacity;

    bool operator==(const ScannedWindow& other) const = default;
};

struct WindowScan {
    // The managed windows bottom to top, in _NET_CLIENT_LIST_STACKING order.
    QList<ScannedWindow> m_windows;
    // _NET_CURRENT_DESKTOP; none without one.
    std::optional<quint32> m_currentDesktop;
    // _NET_ACTIVE_WINDOW; none when no window is active.
    std::optional<quint32> m_activeWindow;

    bool operator==(const WindowScan& other) const = default;
};

class WindowScanner {
public:
    virtual ~WindowScanner() = default;

    // The scanner in use: the X server's, or the one installed for tests.
    static WindowScanner& shared();
    // Installs `scanner` (not owned) in place of the X server's; null puts
    // the X server's back.
    static void setSharedForTesting(WindowScanner* scanner);

    // Whether there is an X server to scan (the Qt platform is xcb and the
    // connection stands).
    virtual bool isAvailable() = 0;
    // The windows as they are now; none when there is no X server to ask.
    virtual std::optional<WindowScan> scan() = 0;
};

} // namespace kestrup
