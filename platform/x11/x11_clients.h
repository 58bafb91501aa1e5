#pragma once

// The X11 client list: the top-level windows the window manager manages
// (_NET_CLIENT_LIST), each with what the program needs to know of it — its
// process, class, window type, reserved screen edges (struts), frame and
// state — and the work area of the current desktop. Geometries are device
// pixels in root-window coordinates (x right, y down); platform/screens
// converts them to logical pixels.
//
// The system's list reads the server on a connection of its own (never Qt's),
// keeps what it read, and follows PropertyNotify and ConfigureNotify events
// to keep it current. Without X11 (offscreen, Wayland) it is empty.
//
// Code reaches it through `X11ClientList::shared()`, which tests replace with
// a fake (tests/support/fake_x11_clients.h). Main thread only.

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace kestrup {

enum class ScreenEdge { left, right, top, bottom };

// _NET_WM_STRUT_PARTIAL: the width reserved along each edge of the root
// window and, for each, the first and last pixel (inclusive) of the stretch
// it covers. A client with only _NET_WM_STRUT reserves the whole edge.
struct X11Strut {
    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;
    int m_leftStartY = 0;
    int m_leftEndY = 0;
    int m_rightStartY = 0;
    int m_rightEndY = 0;
    int m_topStartX = 0;
    int m_topEndX = 0;
    int m_bottomStartX = 0;
    int m_bottomEndX = 0;

    // A strut that reserves `width` along the whole of `edge`.
    static X11Strut wholeEdge(ScreenEdge edge, int width, const QSize& rootSize);

    bool reservesAnything() const { return m_left > 0 || m_right > 0 || m_top > 0 || m_bottom > 0; }
    // The edge with the widest reservation; none when nothing is reserved.
    std::optional<ScreenEdge> widestEdge() const;
    int width(ScreenEdge edge) const;
    // The root-window rectangle reserved along `edge`; empty when nothing is.
    QRect reservedArea(ScreenEdge edge, const QSize& rootSize) const;

    bool operator==(const X11Strut& other) const = default;
};

struct X11Client {
    quint32 m_window = 0;
    // _NET_WM_PID; none when the client does not say.
    std::optional<qint64> m_processId;
    // WM_CLASS.
    QString m_instanceName;
    QString m_className;
    // _NET_WM_WINDOW_TYPE holds _NET_WM_WINDOW_TYPE_DOCK.
    bool m_isDock = false;
    // _NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT; none when neither is set.
    std::optional<X11Strut> m_strut;
    // The outer frame (decorations included, from _NET_FRAME_EXTENTS).
    QRect m_frame;
    // _NET_WM_STATE holds _NET_WM_STATE_HIDDEN (minimised, or on no visible
    // desktop) or _NET_WM_STATE_FULLSCREEN.
    bool m_hidden = false;
    bool m_fullScreen = false;

    bool operator==(const X11Client& other) const = default;
};

class X11ClientList : public QObject {
    Q_OBJECT
public:
    // The list in use: the system's, or the one installed for tests.
    static X11ClientList& shared();
    // Installs `list` (not owned) in place of the system's; null puts the
    // system's back.
    static void setSharedForTesting(X11ClientList* list);

    // Whether there is an X server to read (the Qt platform is xcb).
    virtual bool isAvailable() const = 0;
    // The managed clients in _NET_CLIENT_LIST order (oldest first).
    virtual QList<X11Client> clients() const = 0;
    // The current desktop's _NET_WORKAREA; none without one.
    virtual std::optional<QRect> workArea() const = 0;
    // The root window's size; empty without X11.
    virtual QSize rootSize() const = 0;

Q_SIGNALS:
    // A client came or went, or one of its properties, its frame or its
    // state changed.
    void clientsChanged();
    // What the reserved edges add up to may have changed: a client with a
    // strut came, went or changed it, or the work area changed.
    void strutsChanged();
};

// The clients' reservations as a screen sees them: `screen` (device pixels,
// root coordinates) without the strips that the struts of `clients` reserve
// along its edges. With `workArea` (given where there is one screen) the
// result is also cut to it. Hidden clients reserve nothing.
QRect usableDeviceArea(const QRect& screen, const QList<X11Client>& clients, const QSize& rootSize,
                       const std::optional<QRect>& workArea = std::nullopt);

} // namespace kestrup
