#include "platform/windowscan/xcb_window_scanner.h"

#include "platform/x11/xcb_support.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace kestrup {

namespace {

using xcb::cardinals;
using xcb::reply;
using xcb::ReplyPtr;

enum Atom {
    netClientListStacking,
    netCurrentDesktop,
    netActiveWindow,
    netWmPid,
    netWmDesktop,
    netWmWindowType,
    netWmWindowTypeDesktop,
    netWmWindowTypeDock,
    netWmState,
    netWmStateHidden,
    netWmStateFullscreen,
    netFrameExtents,
    netWmWindowOpacity,
    atomCount
};

constexpr const char* atomNames[atomCount] = {"_NET_CLIENT_LIST_STACKING",
                                              "_NET_CURRENT_DESKTOP",
                                              "_NET_ACTIVE_WINDOW",
                                              "_NET_WM_PID",
                                              "_NET_WM_DESKTOP",
                                              "_NET_WM_WINDOW_TYPE",
                                              "_NET_WM_WINDOW_TYPE_DESKTOP",
                                              "_NET_WM_WINDOW_TYPE_DOCK",
                                              "_NET_WM_STATE",
                                              "_NET_WM_STATE_HIDDEN",
                                              "_NET_WM_STATE_FULLSCREEN",
                                              "_NET_FRAME_EXTENTS",
                                              "_NET_WM_WINDOW_OPACITY"};

std::optional<quint32> firstCardinal(const xcb_get_property_reply_t* property) {
    const std::vector<quint32> values = cardinals(property);
    return values.empty() ? std::nullopt : std::optional(values[0]);
}

} // namespace

struct XcbWindowScanner::Impl {
    bool connectTried = false;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t atoms[atomCount] = {};

    ~Impl() {
        if (connection)
            xcb_disconnect(connection);
    }

    bool connect() {
        if (connectTried)
            return connection != nullptr;
        connectTried = true;
        const std::optional<xcb::OwnConnection> own = xcb::openOwnConnection();
        if (!own)
            return false;
        connection = own->connection;
        root = own->root;
        xcb::internAtoms(connection, atomNames, atomCount, atoms);
        return true;
    }

    bool usable() { return connect() && !xcb_connection_has_error(connection); }

    xcb_get_property_cookie_t askProperty(xcb_window_t window, Atom atom, quint32 length = 64) {
        return xcb_get_property(connection, 0, window, atoms[atom], XCB_GET_PROPERTY_TYPE_ANY, 0, length);
    }

    ReplyPtr<xcb_get_property_reply_t> property(xcb_get_property_cookie_t cookie) {
        return reply<xcb_get_property_reply_t>(connection, xcb_get_property_reply, cookie);
    }

    // Two round trips: the root's lists, then every window's properties,
    // each batch sent whole before its first reply is read.
    WindowScan scan() {
        WindowScan result;
        const auto stackingCookie = askProperty(root, netClientListStacking, 65536);
        const auto desktopCookie = askProperty(root, netCurrentDesktop, 1);
        const auto activeCookie = askProperty(root, netActiveWindow, 1);
        const std::vector<quint32> windows = cardinals(property(stackingCookie).get());
        result.m_currentDesktop = firstCardinal(property(desktopCookie).get());
        if (const std::optional<quint32> active = firstCardinal(property(activeCookie).get());
            active && *active)
            result.m_activeWindow = active;

        struct Cookies {
            xcb_get_window_attributes_cookie_t attributes;
            xcb_get_geometry_cookie_t geometry;
            xcb_translate_coordinates_cookie_t origin;
            xcb_get_property_cookie_t pid, wmClass, type, state, extents, desktop, opacity;
        };
        std::vector<Cookies> cookies;
        cookies.reserve(windows.size());
        for (const xcb_window_t window : windows) {
            cookies.push_back(
                {xcb_get_window_attributes(connection, window), xcb_get_geometry(connection, window),
                 xcb_translate_coordinates(connection, window, root, 0, 0), askProperty(window, netWmPid, 1),
                 xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024),
                 askProperty(window, netWmWindowType), askProperty(window, netWmState),
                 askProperty(window, netFrameExtents, 4), askProperty(window, netWmDesktop, 1),
                 askProperty(window, netWmWindowOpacity, 1)});
        }
        result.m_windows.reserve(qsizetype(windows.size()));
        for (size_t i = 0; i < windows.size(); ++i) {
            const Cookies& c = cookies[i];
            // Every reply is taken, so none is left behind on the connection.
            const auto attributes = reply<xcb_get_window_attributes_reply_t>(
                connection, xcb_get_window_attributes_reply, c.attributes);
            const auto geometry =
                reply<xcb_get_geometry_reply_t>(connection, xcb_get_geometry_reply, c.geometry);
            const auto origin = reply<xcb_translate_coordinates_reply_t>(
                connection, xcb_translate_coordinates_reply, c.origin);
            const auto pid = property(c.pid);
            const auto wmClass = property(c.wmClass);
            const auto type = property(c.type);
            const auto state = property(c.state);
            const auto extents = property(c.extents);
            const auto desktop = property(c.desktop);
            const auto opacity = property(c.opacity);
            // A window that went away while it was read is not in the scan.
            if (!attributes || !geometry || !origin)
                continue;
            ScannedWindow window;
            window.m_window = windows[i];
            window.m_viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            if (const std::optional<quint32> value = firstCardinal(pid.get()))
                window.m_processId = qint64(*value);
            if (wmClass && wmClass->format == 8) {
                const QByteArray text(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                                      xcb_get_property_value_length(wmClass.get()));
                const QList<QByteArray> parts = text.split('\0');
                window.m_instanceName = QString::fromLocal8Bit(parts.value(0));
                window.m_className = QString::fromLocal8Bit(parts.value(1));
            }
            for (const quint32 atom : cardinals(type.get())) {
                window.m_isDesktop = window.m_isDesktop || atom == atoms[netWmWindowTypeDesktop];
                window.m_isDock = window.m_isDock || atom == atoms[netWmWindowTypeDock];
            }
            for (const quint32 atom : cardinals(state.get())) {
                window.m_hidden = window.m_hidden || atom == atoms[netWmStateHidden];
                window.m_fullScreen = window.m_fullScreen || atom == atoms[netWmStateFullscreen];
            }
            int left = 0, right = 0, top = 0, bottom = 0;
            if (const std::vector<quint32> e = cardinals(extents.get()); e.size() >= 4) {
                left = xcb::sizeValue(e[0]);
                right = xcb::sizeValue(e[1]);
                top = xcb::sizeValue(e[2]);
                bottom = xcb::sizeValue(e[3]);
            }
            window.m_frame = QRect(origin->dst_x - left, origin->dst_y - top, geometry->width + left + right,
                                   geometry->height + top + bottom);
            window.m_desktop = firstCardinal(desktop.get());
            window.m_opacity = firstCardinal(opacity.get());
            result.m_windows.append(window);
        }
        return result;
    }
};

XcbWindowScanner::XcbWindowScanner() : d(std::make_unique<Impl>()) {}

XcbWindowScanner::~XcbWindowScanner() = default;

bool XcbWindowScanner::isAvailable() {
    return d->usable();
}

std::optional<WindowScan> XcbWindowScanner::scan() {
    if (!d->usable())
        return std::nullopt;
    return d->scan();
}

} // namespace kestrup
