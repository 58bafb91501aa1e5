#pragma once

// The building blocks of the full-screen scans: the window list and the
// desktop (Space) number of each window, the application names that never
// count as full-screen applications, the conversion of window-list and
// window-manager rectangles into the program's screen space, the screen a
// rectangle belongs to, the windows of a process as the window manager
// describes them, and two decisions: whether a screen-sized window at the
// zero origin belongs to the shelves' screen, and whether a process has a
// full-screen window there.
//
// The window list comes from the window scans (platform/windowscan), read
// afresh on every call; window-list bounds and window frames are in points
// with the origin at the top-left of the primary screen, y down; everything
// returned as a screen rectangle is in the program's space (bottom-left, y
// up). The window reads of a process stand for the accessibility reads of
// the original platform: its focused and main window are _NET_ACTIVE_WINDOW,
// its windows the managed windows with its _NET_WM_PID, a frame includes the
// decorations and full screen is _NET_WM_STATE_FULLSCREEN. Without an X
// server the list is empty, so nothing counts as full screen.
//
// Everything is synchronous, main thread only, and keeps no state.

#include "platform/screens/screens.h"
#include "platform/windowscan/window_records.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace kestrup {

// One window of a process as the window manager describes it.
struct AccessibilityWindowElement {
    quint32 m_window = 0;
    // The frame, decorations included, in window-list space; none when it
    // cannot be read.
    std::optional<QRectF> m_frame;
    // Whether the window fills its screen; a minimised window never does.
    std::optional<bool> m_fullScreen;

    bool operator==(const AccessibilityWindowElement& other) const = default;
};

// Whether a screen-sized window at the zero origin counts as full screen on
// the shelves' screen, and whether it was matched with a menu-bar inset.
struct ZeroOriginVerdict {
    bool m_accepted = false;
    bool m_acceptedWithMenuBarInset = false;

    bool operator==(const ZeroOriginVerdict& other) const = default;
};

// The answers of `isAccessibilityConfirmedFullscreen` within one scan.
using FullscreenConfirmationCache = QHash<qint32, bool>;

class WindowScans {
public:
    // The attribute name of the full-screen flag.
    static inline const QString kFullScreenAttribute = QStringLiteral("AXFullScreen");

    // The Space number of window `windowNumber`; none for 0 or less and for
    // a window without one.
    static std::optional<qint64> workspaceForWindowNumber(qint64 windowNumber);
    // "kCGWindowWorkspace", else "CGWindowWorkspace", when it is a number.
    static std::optional<qint64> windowInfoWorkspace(const WindowInfo& info);
    // `workspaces` joined with the Space numbers of the on-screen windows.
    static QSet<qint64> visibleWorkspaces(const QSet<qint64>& workspaces);
    // The on-screen windows, followed by the other windows when any
    // on-screen one reports a Space number (each window once).
    static QList<WindowInfo> fullscreenScanWindowList();
    // The full-screen ignore list ("systemAppNames"), normalised.
    static QSet<QString> systemAppNameSet();
    // An application name as the ignore list is compared: without the
    // " [X]" tags, the last path component without its extension, lowercase.
    static QString normalizedAppName(const QString& name);
    // A number value as a double; none for anything else.
    static std::optional<double> windowInfoNumber(const QVariant& value);
    // Window-list bounds in the program's screen space; none when a key is
    // missing.
    static std::optional<QRectF> cocoaFrameFromWindowBounds(const QVariantMap& bounds);
    // The screen with the largest overlap (the first listed on a tie), else
    // the one holding the centre; none when no screen does.
    static std::optional<Screen> screenForRect(const QRectF& rect);
    // The same display number when both have one, else the same frame and name.
    static bool isSameScreen(const Screen& a, const Screen& b);
    // The process's windows: the focused one, the main one, then the others
    // front to back, each once. Empty without the permission.
    static QList<AccessibilityWindowElement> accessibilityWindows(qint64 processId);
    static std::optional<QRectF> accessibilityFrame(const AccessibilityWindowElement& element);
    static QRectF cocoaFrameFromAccessibilityFrame(const QRectF& frame);
    static std::optional<bool> accessibilityBoolAttribute(const QString& attribute,
                                                          const AccessibilityWindowElement& element);
    // The screen of the process's first full-screen window, else of its first
    // window with a frame on a screen.
    static std::optional<Screen> accessibilityFullscreenScreen(qint64 processId);
    // Whether another screen lies at the origin with the shelf screen's size.
    static bool hasAmbiguousSameSizeScreen(const Screen& shelfScreen);
    static ZeroOriginVerdict resolveZeroOriginFullscreenCandidate(
        const QString& appName, std::optional<qint64> processId, bool isCandidate,
        bool matchedWithMenuBarInset, std::optional<qint64> windowWorkspace, const QRectF& windowFrame,
        const QSet<qint64>& kestrupWorkspaces, const std::optional<Screen>& windowScreen,
        const Screen& shelfScreen);
    // Whether the process has a full-screen window on the shelf screen;
    // answered once per process for the life of `cache`.
    static bool isAccessibilityConfirmedFullscreen(qint32 processId, const Screen& shelfScreen,
                                                   FullscreenConfirmationCache& cache);

    // The applications, by name, sorted and each once, with a full-screen
    // window on `screen` on the current desktop, leaving out the ignore
    // list: the settings' answer until the shelves' own detection replaces it.
    static QStringList fullScreenAppNames(const Screen& screen);
};

} // namespace kestrup
