#include "platform/x11/xcb_client_list.h"

#include "platform/x11/xcb_support.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace kestrup {

namespace {

using xcb::cardinals;
using xcb::reply;
using xcb::ReplyPtr;

enum Atom {
    netClientList,
    netWorkArea,
    netCurrentDesktop,
    netWmPid,
    netWmWindowType,
    netWmWindowTypeDock,
    netWmStrut,
    netWmStrutPartial,
    netWmState,
    netWmStateHidden,
    netWmStateFullscreen,
    netFrameExtents,
    atomCount
};

constexpr const char* atomNames[atomCount] = {"_NET_CLIENT_LIST",
                                              "_NET_WORKAREA",
                                              "_NET_CURRENT_DESKTOP",
                                              "_NET_WM_PID",
                                              "_NET_WM_WINDOW_TYPE",
                                              "_NET_WM_WINDOW_TYPE_DOCK",
                                              "_NET_WM_STRUT",
                                              "_NET_WM_STRUT_PARTIAL",
                                              "_NET_WM_STATE",
                                              "_NET_WM_STATE_HIDDEN",
                                              "_NET_WM_STATE_FULLSCREEN",
                                              "_NET_FRAME_EXTENTS"};

} // namespace

struct XcbClientList::Impl {
    XcbClientList* owner = nullptr;
    bool started = false;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    QSize rootSize;
    xcb_atom_t atoms[atomCount] = {};
    QSocketNotifier* notifier = nullptr;

    QList<xcb_window_t> order;
    QHash<xcb_window_t, X11Client> clients;
    std::optional<QRect> workArea;
    bool processing = false;

    ~Impl() {
        delete notifier;
        if (connection)
            xcb_disconnect(connection);
    }

    bool connect() {
        const std::optional<xcb::OwnConnection> own = xcb::openOwnConnection();
        if (!own)
            return false;
        connection = own->connection;
        root = own->root;
        rootSize = own->rootSize;

        xcb::internAtoms(connection, atomNames, atomCount, atoms);
        // Watched before the first read, so no change falls between the two.
        const quint32 rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
        return true;
    }

    xcb_get_property_cookie_t askProperty(xcb_window_t window, Atom atom, quint32 length = 64) {
        return xcb_get_property(connection, 0, window, atoms[atom], XCB_GET_PROPERTY_TYPE_ANY, 0, length);
    }

    ReplyPtr<xcb_get_property_reply_t> property(xcb_get_property_cookie_t cookie) {
        return reply<xcb_get_property_reply_t>(connection, xcb_get_property_reply, cookie);
    }

    QList<xcb_window_t> readClientList() {
        const std::vector<quint32> windows =
            cardinals(property(askProperty(root, netClientList, 65536)).get());
        return QList<xcb_window_t>(windows.begin(), windows.end());
    }

    std::optional<QRect> readWorkArea() {
        const auto areaCookie = askProperty(root, netWorkArea, 4096);
        const auto desktopCookie = askProperty(root, netCurrentDesktop, 1);
        const std::vector<quint32> area = cardinals(property(areaCookie).get());
        const std::vector<quint32> desktop = cardinals(property(desktopCookie).get());
        size_t index = desktop.empty() ? 0 : size_t(desktop[0]);
        if ((index + 1) * 4 > area.size())
            index = 0;
        if (area.size() < 4)
            return std::nullopt;
        const quint32* a = area.data() + index * 4;
        return QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
    }

    // Reads the windows' properties and frames, all requests first so the
    // round trips overlap. Windows that are gone are left out.
    QHash<xcb_window_t, X11Client> readClients(const QList<xcb_window_t>& windows) {
        struct Cookies {
            xcb_get_property_cookie_t pid, wmClass, type, strut, strutPartial, state, extents;
            xcb_get_geometry_cookie_t geometry;
            xcb_translate_coordinates_cookie_t origin;
        };
        std::vector<Cookies> cookies;
        cookies.reserve(size_t(windows.size()));
        for (const xcb_window_t window : windows) {
            cookies.push_back(
                {askProperty(window, netWmPid, 1),
                 xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024),
                 askProperty(window, netWmWindowType), askProperty(window, netWmStrut, 4),
                 askProperty(window, netWmStrutPartial, 12), askProperty(window, netWmState),
                 askProperty(window, netFrameExtents, 4), xcb_get_geometry(connection, window),
                 xcb_translate_coordinates(connection, window, root, 0, 0)});
        }
        QHash<xcb_window_t, X11Client> result;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const Cookies& c = cookies[size_t(i)];
            const auto pid = property(c.pid);
            const auto wmClass = property(c.wmClass);
            const auto type = property(c.type);
            const auto strut = property(c.strut);
            const auto strutPartial = property(c.strutPartial);
            const auto state = property(c.state);
            const auto extents = property(c.extents);
            const auto geometry =
                reply<xcb_get_geometry_reply_t>(connection, xcb_get_geometry_reply, c.geometry);
            const auto origin = reply<xcb_translate_coordinates_reply_t>(
                connection, xcb_translate_coordinates_reply, c.origin);
            if (!geometry || !origin)
                continue;
            X11Client client;
            client.m_window = windows[i];
            if (const std::vector<quint32> values = cardinals(pid.get()); !values.empty())
                client.m_processId = qint64(values[0]);
            if (wmClass && wmClass->format == 8) {
                const QByteArray text(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                                      xcb_get_property_value_length(wmClass.get()));
                const QList<QByteArray> parts = text.split('\0');
                client.m_instanceName = QString::fromLocal8Bit(parts.value(0));
                client.m_className = QString::fromLocal8Bit(parts.value(1));
            }
            for (const quint32 atom : cardinals(type.get()))
                client.m_isDock = client.m_isDock || atom == atoms[netWmWindowTypeDock];
            for (const quint32 atom : cardinals(state.get())) {
                client.m_hidden = client.m_hidden || atom == atoms[netWmStateHidden];
                client.m_fullScreen = client.m_fullScreen || atom == atoms[netWmStateFullscreen];
            }
            if (const std::vector<quint32> v = cardinals(strutPartial.get()); v.size() >= 12) {
                X11Strut s;
                s.m_left = xcb::sizeValue(v[0]);
                s.m_right = xcb::sizeValue(v[1]);
                s.m_top = xcb::sizeValue(v[2]);
                s.m_bottom = xcb::sizeValue(v[3]);
                s.m_leftStartY = int(v[4]);
                s.m_leftEndY = int(v[5]);
                s.m_rightStartY = int(v[6]);
                s.m_rightEndY = int(v[7]);
                s.m_topStartX = int(v[8]);
                s.m_topEndX = int(v[9]);
                s.m_bottomStartX = int(v[10]);
                s.m_bottomEndX = int(v[11]);
                client.m_strut = s;
            } else if (const std::vector<quint32> w = cardinals(strut.get()); w.size() >= 4) {
                X11Strut s;
                s.m_left = xcb::sizeValue(w[0]);
                s.m_right = xcb::sizeValue(w[1]);
                s.m_top = xcb::sizeValue(w[2]);
                s.m_bottom = xcb::sizeValue(w[3]);
                s.m_leftEndY = s.m_rightEndY = rootSize.height() - 1;
                s.m_topEndX = s.m_bottomEndX = rootSize.width() - 1;
                client.m_strut = s;
            }
            int left = 0, right = 0, top = 0, bottom = 0;
            if (const std::vector<quint32> e = cardinals(extents.get()); e.size() >= 4) {
                left = xcb::sizeValue(e[0]);
                right = xcb::sizeValue(e[1]);
                top = xcb::sizeValue(e[2]);
                bottom = xcb::sizeValue(e[3]);
            }
            client.m_frame = QRect(origin->dst_x - left, origin->dst_y - top, geometry->width + left + right,
                                   geometry->height + top + bottom);
            result.insert(windows[i], client);
        }
        return result;
    }

    void watch(const QList<xcb_window_t>& windows) {
        const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        for (const xcb_window_t window : windows)
            xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &events);
    }

    void readAll() {
        order = readClientList();
        watch(order);
        clients = readClients(order);
        order.removeIf([this](xcb_window_t window) { return !clients.contains(window); });
        workArea = readWorkArea();
        xcb_flush(connection);
    }

    // What the events of one batch ask to read again.
    struct Dirty {
        bool list = false;
        bool workArea = false;
        bool rootSize = false;
        QSet<xcb_window_t> windows;
        bool any() const { return list || workArea || rootSize || !windows.isEmpty(); }
    };

    void note(const xcb_generic_event_t* event, Dirty& dirty) {
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == root) {
                if (e->atom == atoms[netClientList])
                    dirty.list = true;
                else if (e->atom == atoms[netWorkArea] || e->atom == atoms[netCurrentDesktop])
                    dirty.workArea = true;
            } else if (clients.contains(e->window)) {
                dirty.windows.insert(e->window);
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (e->window == root) {
                if (QSize(e->width, e->height) != rootSize) {
                    rootSize = QSize(e->width, e->height);
                    dirty.rootSize = true;
                }
            } else if (clients.contains(e->window)) {
                dirty.windows.insert(e->window);
            }
            break;
        }
        default:
            // Errors of requests about windows that have gone, and events
            // this list has no use for.
            break;
        }
    }

    // Reads what the events marked; returns whether the clients and the
    // reservations changed.
    void apply(const Dirty& dirty, bool& clientsChanged, bool& strutsChanged) {
        strutsChanged = strutsChanged || dirty.rootSize;
        QList<xcb_window_t> toRead(dirty.windows.begin(), dirty.windows.end());
        if (dirty.list) {
            const QList<xcb_window_t> current = readClientList();
            QList<xcb_window_t> added;
            for (const xcb_window_t window : current) {
                if (!clients.contains(window))
                    added.append(window);
            }
            for (const xcb_window_t window : std::as_const(order)) {
                if (!current.contains(window)) {
                    const X11Client gone = clients.take(window);
                    toRead.removeAll(window);
                    clientsChanged = true;
                    strutsChanged = strutsChanged || gone.m_strut.has_value();
                }
            }
            watch(added);
            toRead.append(added);
            order = current;
        }
        const QHash<xcb_window_t, X11Client> read = readClients(toRead);
        for (const xcb_window_t window : std::as_const(toRead)) {
            const auto found = read.constFind(window);
            const std::optional<X11Client> before =
                clients.contains(window) ? std::optional(clients.value(window)) : std::nullopt;
            if (found == read.cend()) {
                // Gone between the event and the read; the next list change
                // says so too.
                if (before) {
                    clients.remove(window);
                    clientsChanged = true;
                    strutsChanged = strutsChanged || before->m_strut.has_value();
                }
                continue;
            }
            if (before && *before == *found)
                continue;
            clients.insert(window, *found);
            clientsChanged = true;
            const bool reserved = found->m_strut.has_value() && !found->m_hidden;
            const bool reservedBefore = before && before->m_strut.has_value() && !before->m_hidden;
            if (reserved != reservedBefore || (reserved && before->m_strut != found->m_strut))
                strutsChanged = true;
        }
        order.removeIf([this](xcb_window_t window) { return !clients.contains(window); });
        if (dirty.workArea || dirty.rootSize) {
            const std::optional<QRect> area = readWorkArea();
            if (area != workArea) {
                workArea = area;
                strutsChanged = true;
            }
        }
        xcb_flush(connection);
    }

    // Handles every event that has arrived, including those that came in
    // while the reads of an earlier batch waited for their replies.
    void processEvents() {
        if (processing || !connection)
            return;
        processing = true;
        bool clientsChanged = false;
        bool strutsChanged = false;
        for (;;) {
            Dirty dirty;
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                note(event, dirty);
                std::free(event);
            }
            if (!dirty.any())
                break;
            apply(dirty, clientsChanged, strutsChanged);
        }
        processing = false;
        if (xcb_connection_has_error(connection)) {
            // The server went away: nothing more will be heard.
            notifier->setEnabled(false);
        }
        if (clientsChanged)
            Q_EMIT owner->clientsChanged();
        if (strutsChanged)
            Q_EMIT owner->strutsChanged();
    }
};

XcbClientList::XcbClientList() : d(std::make_unique<Impl>()) {
    d->owner = this;
}

XcbClientList::~XcbClientList() = default;

void XcbClientList::start() {
    if (d->started || !qGuiApp)
        return;
    d->started = true;
    if (!d->connect())
        return;
    d->readAll();
    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->connection), QSocketNotifier::Read);
    QObject::connect(d->notifier, &QSocketNotifier::activated, this, [this] { d->processEvents(); });
    // Events that arrived while the first read waited for its replies are
    // already off the socket, so the notifier would not tell of them.
    d->processEvents();
}

bool XcbClientList::isAvailable() const {
    return d->connection != nullptr;
}

QList<X11Client> XcbClientList::clients() const {
    QList<X11Client> result;
    result.reserve(d->order.size());
    for (const xcb_window_t window : std::as_const(d->order))
        result.append(d->clients.value(window));
    return result;
}

std::optional<QRect> XcbClientList::workArea() const {
    return d->workArea;
}

QSize XcbClientList::rootSize() const {
    return d->rootSize;
}

} // namespace kestrup
