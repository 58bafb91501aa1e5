#pragma once

// A window scan as window-list records: one dictionary per window, under the
// keys the full-screen detection reads, the way the window server of the
// original platform lists windows. The mapping:
//   "kCGWindowNumber"     the XID
//   "kCGWindowLayer"      -1 for a desktop-type window, 20 for a dock-type
//                         one, 0 otherwise
//   "kCGWindowBounds"     {"X", "Y", "Width", "Height"}: the frame in points,
//                         origin at the top-left corner of the primary
//                         screen, y growing downwards
//   "kCGWindowOwnerName"  the name of the window's application (left out
//                         when there is none)
//   "kCGWindowOwnerPID"   _NET_WM_PID (left out without one)
//   "kCGWindowAlpha"      _NET_WM_WINDOW_OPACITY / 0xFFFFFFFF, 1 without one
//   "kCGWindowWorkspace"  _NET_WM_DESKTOP, a sticky window's being the
//                         current desktop (left out when unknown)
// and the lists:
//   on screen only  viewable windows that are not hidden, front to back
//   all             every window that is not hidden, front to back
//   one window      the record of that window alone, whatever its state

#include "platform/windowscan/window_scan.h"

#include <QLatin1String>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace kestrup {

using WindowInfo = QVariantMap;

namespace windowinfokeys {
inline constexpr QLatin1String number("kCGWindowNumber");
inline constexpr QLatin1String layer("kCGWindowLayer");
inline constexpr QLatin1String bounds("kCGWindowBounds");
inline constexpr QLatin1String ownerName("kCGWindowOwnerName");
inline constexpr QLatin1String ownerPID("kCGWindowOwnerPID");
inline constexpr QLatin1String alpha("kCGWindowAlpha");
inline constexpr QLatin1String workspace("kCGWindowWorkspace");
} // namespace windowinfokeys

// The layers the records give.
inline constexpr int kDesktopWindowLayer = -1;
inline constexpr int kDockWindowLayer = 20;

// Which windows a list holds; the values are the original option values.
enum class WindowListOption { all = 0, onScreenOnly = 1, includingWindow = 8 };

// What the mapping needs besides the scan.
struct WindowRecordContext {
    // The name of a window's application; empty when it has none.
    std::function<QString(const ScannedWindow&)> m_ownerName;
    // A frame in device pixels, root coordinates, in the records' space.
    std::function<QRectF(const QRect&)> m_bounds;

    // The workspace stand-in's application names ("Kestrup" for this
    // process's windows), each window class asked once per context, and the
    // screens' conversion.
    static WindowRecordContext system();
};

// The record of one window.
WindowInfo windowInfo(const ScannedWindow& window, std::optional<quint32> currentDesktop,
                      const WindowRecordContext& context);

// The records `option` selects from `scan`; `relativeToWindow` names the
// window of WindowListOption::includingWindow.
QList<WindowInfo> windowInfoList(const WindowScan& scan, WindowListOption option, quint32 relativeToWindow,
                                 const WindowRecordContext& context);

// Scans now and maps the result with the system context; none without an X
// server.
std::optional<QList<WindowInfo>> copyWindowInfoList(WindowListOption option, quint32 relativeToWindow = 0);

} // namespace kestrup
