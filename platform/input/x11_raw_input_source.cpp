#include "platform/input/x11_raw_input_source.h"

#include "platform/dispatch/dispatch.h"
#include "platform/input/edge_sensor_windows.h"
#include "platform/screens/screens.h"
#include "platform/syslog/system_log.h"
#include "platform/x11/xcb_support.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace kestrup::input {

namespace {

using xcb::reply;
using xcb::ReplyPtr;

// The first five buttons are the ones the core protocol's state mask carries.
constexpr quint16 kCoreButtonMask =
    XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;

Qt::MouseButtons buttonsFromCoreMask(quint16 mask) {
    Qt::MouseButtons buttons;
    for (quint32 button = 1; button <= 5; ++button) {
        if (mask & (XCB_BUTTON_MASK_1 << (button - 1)))
            buttons |= mouseButtonFromX11(button);
    }
    return buttons;
}

// A root-window position in device pixels as a point of the program's screen
// space: Qt keeps each screen's top-left corner where the server has it and
// divides the rest by the screen's device pixel ratio.
QPointF programPointFromDevicePixels(const QPoint& devicePixels) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    qreal ratio = 1.0;
    QPointF origin;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        ratio = primary->devicePixelRatio();
        origin = primary->geometry().topLeft();
    }
    for (const QScreen* screen : screens) {
        const QRect logical = screen->geometry();
        const qreal screenRatio = screen->devicePixelRatio();
        const QRectF native(logical.topLeft(), QSizeF(logical.size()) * screenRatio);
        if (native.contains(devicePixels)) {
            ratio = screenRatio;
            origin = logical.topLeft();
            break;
        }
    }
    if (ratio <= 0)
        ratio = 1.0;
    const QPointF qtPoint = origin + (QPointF(devicePixels) - origin) / ratio;
    return Screens::shared().fromQt(qtPoint);
}

// The raw input source's connection also carries the edge sensors: their
// crossings arrive on it, and one reader serves both.
class X11RawInputSource final : public RawInputSource, public EdgeSensorWindows {
public:
    X11RawInputSource() : m_alive(std::make_shared<bool>(true)) {}
    ~X11RawInputSource() override { disconnect(); }
    X11RawInputSource(const X11RawInputSource&) = delete;
    X11RawInputSource& operator=(const X11RawInputSource&) = delete;

    bool isAvailable() const override { return ensureConnected(); }

    Token addHandler(RawEventCategories categories, Handler handler) override {
        if (!ensureConnected() || !handler)
            return 0;
        const Token token = ++m_lastToken;
        m_handlers.emplace(token, Registration{categories, std::make_shared<Handler>(std::move(handler))});
        updateSelection();
        return token;
    }

    void removeHandler(Token token) override {
        if (m_handlers.erase(token) > 0)
            updateSelection();
    }

    std::optional<QPointF> pointerLocation() const override {
        if (!ensureConnected())
            return std::nullopt;
        const std::optional<PointerState> state = queryPointer();
        if (!state)
            return std::nullopt;
        return programPointFromDevicePixels(state->m_position);
    }

    EdgeSensorWindows* edgeSensorWindows() override { return this; }

    // --- edge sensors ---------------------------------------------------------------
    EdgeSensorWindows::Id makeSensor(Handlers handlers) override {
        if (!ensureConnected()) {
            reportEdgeSensorsUnavailable(QStringLiteral("the X server's input could not be read"));
            return 0;
        }
        if (!checkConnection())
            return 0;
        const xcb_window_t window = xcb_generate_id(m_connection);
        const quint32 mask = XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
        const quint32 values[] = {1, XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW};
        // InputOnly: no depth, no border, the parent's visual.
        const xcb_void_cookie_t cookie =
            xcb_create_window_checked(m_connection, 0, window, m_root, 0, 0, 1, 1, 0,
                                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, mask, values);
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(m_connection, cookie), &std::free);
        scheduleDrainOfQueuedEvents();
        if (error) {
            syslog::write(syslog::programSubsystem, QStringLiteral("input"),
                          QStringLiteral("An edge sensor window could not be made: X error %1")
                              .arg(int(error->error_code)),
                          syslog::Type::error);
            return 0;
        }
        m_sensors.emplace(window, Sensor{std::make_shared<Handlers>(std::move(handlers)), false});
        return window;
    }

    void placeSensor(EdgeSensorWindows::Id id, const QRect& deviceFrame) override {
        const auto found = m_sensors.find(xcb_window_t(id));
        if (found == m_sensors.end() || !checkConnection())
            return;
        const quint16 mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE;
        const quint32 values[] = {quint32(qint32(deviceFrame.x())), quint32(qint32(deviceFrame.y())),
                                  quint32(std::max(deviceFrame.width(), 1)),
                                  quint32(std::max(deviceFrame.height(), 1)), XCB_STACK_MODE_ABOVE};
        xcb_configure_window(m_connection, found->first, mask, values);
        if (!found->second.m_shown) {
            xcb_map_window(m_connection, found->first);
            found->second.m_shown = true;
        }
        roundTrip();
    }

    bool isSensorShown(EdgeSensorWindows::Id id) const override {
        const auto found = m_sensors.find(xcb_window_t(id));
        return found != m_sensors.end() && found->second.m_shown;
    }

    void hideSensor(EdgeSensorWindows::Id id) override {
        const auto found = m_sensors.find(xcb_window_t(id));
        if (found == m_sensors.end() || !found->second.m_shown)
            return;
        found->second.m_shown = false;
        if (!checkConnection())
            return;
        xcb_unmap_window(m_connection, found->first);
        roundTrip();
    }

    void destroySensor(EdgeSensorWindows::Id id) override {
        const auto found = m_sensors.find(xcb_window_t(id));
        if (found == m_sensors.end())
            return;
        const xcb_window_t window = found->first;
        m_sensors.erase(found);
        if (!checkConnection())
            return;
        xcb_destroy_window(m_connection, window);
        roundTrip();
    }

private:
    struct Sensor {
        std::shared_ptr<Handlers> m_handlers;
        bool m_shown = false;
    };
    struct Crossing {
        xcb_window_t m_window = XCB_NONE;
        bool m_entered = false;
    };

    struct Registration {
        RawEventCategories m_categories;
        std::shared_ptr<Handler> m_handler;
    };
    struct RawRecord {
        RawEventType m_type;
        quint32 m_detail;
        quint16 m_source = 0;
    };
    struct PointerState {
        QPoint m_position;
        quint16 m_mask = 0;
    };

    bool ensureConnected() const {
        if (m_failed)
            return false;
        if (m_connection)
            return true;
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return fail(QStringLiteral("no connection to the X server"));
        }
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
        if (!extension || !extension->present) {
            xcb_disconnect(connection);
            return fail(QStringLiteral("the X server has no XInput extension"));
        }
        // Announcing 2.2 is what makes the server send raw events during
        // other clients' grabs (2.1 and later).
        ReplyPtr<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
            connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
        if (!version || version->major_version < 2 ||
            (version->major_version == 2 && version->minor_version < 1)) {
            xcb_disconnect(connection);
            return fail(QStringLiteral("the X server's XInput is older than 2.1"));
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        if (it.rem <= 0) {
            xcb_disconnect(connection);
            return fail(QStringLiteral("the X display has no such screen"));
        }
        m_connection = connection;
        m_opcode = extension->major_opcode;
        m_root = it.data->root;
        m_notifier =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { const_cast<X11RawInputSource*>(this)->readEvents(); });
        if (const std::optional<PointerState> state = queryPointer())
            m_buttons = buttonsFromCoreMask(state->m_mask);
        return true;
    }

    bool fail(const QString& reason) const {
        m_failed = true;
        reportRawInputUnavailable(reason);
        return false;
    }

    void disconnect() const {
        m_notifier.reset();
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

    // A connection the server closed (it went away) stays closed.
    bool checkConnection() const {
        if (!m_connection || !xcb_connection_has_error(m_connection))
            return m_connection != nullptr;
        disconnect();
        fail(QStringLiteral("the connection to the X server was closed"));
        return false;
    }

    void updateSelection() {
        if (!checkConnection())
            return;
        RawEventCategories wanted;
        for (const auto& [token, registration] : m_handlers)
            wanted |= registration.m_categories;
        if (wanted == m_selected)
            return;
        quint32 mask = 0;
        if (wanted & RawEventCategory::motion)
            mask |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
        if (wanted & RawEventCategory::buttons)
            mask |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
        if (wanted & RawEventCategory::keys)
            mask |= XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
        // The master devices only: each slave's event would come twice.
        struct {
            xcb_input_event_mask_t head;
            quint32 mask;
        } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
        xcb_input_xi_select_events(m_connection, m_root, 1, &selection.head);
        xcb_flush(m_connection);
        m_selected = wanted;
    }

    std::optional<PointerState> queryPointer() const {
        if (!checkConnection())
            return std::nullopt;
        ReplyPtr<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        // The wait for the reply may have read events into xcb's queue, where
        // the socket notifier never sees them.
        scheduleDrainOfQueuedEvents();
        if (!reply || !reply->same_screen)
            return std::nullopt;
        return PointerState{QPoint(reply->root_x, reply->root_y), reply->mask};
    }

    // Waits until the server has carried out the requests sent so far, so a
    // sensor is where it was put before the pointer moves again: the server
    // serves each client in turn, and another client's input could otherwise
    // overtake a map or an unmap still on its way.
    void roundTrip() const {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        scheduleDrainOfQueuedEvents();
    }

    // A wait for a reply may have read events into xcb's queue, where the
    // socket notifier never sees them: they are taken now and handed out on
    // the next turn of the event loop.
    void scheduleDrainOfQueuedEvents() const {
        takeEvents(false);
        if ((m_pending.empty() && m_crossings.empty()) || m_drainScheduled)
            return;
        m_drainScheduled = true;
        dispatch::runSoon([alive = std::weak_ptr<bool>(m_alive), this] {
            if (!alive.lock())
                return;
            m_drainScheduled = false;
            const_cast<X11RawInputSource*>(this)->readEvents();
        });
    }

    // Moves the events of the socket (or of xcb's queue alone) into m_pending
    // and m_crossings.
    void takeEvents(bool readSocket) const {
        while (xcb_generic_event_t* event =
                   readSocket ? xcb_poll_for_event(m_connection) : xcb_poll_for_queued_event(m_connection)) {
            const quint8 type = event->response_type & 0x7f;
            if (type == XCB_GE_GENERIC) {
                const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
                if (generic->extension == m_opcode)
                    takeRawEvent(generic->event_type, event);
            } else if (type == XCB_ENTER_NOTIFY || type == XCB_LEAVE_NOTIFY) {
                takeCrossing(type == XCB_ENTER_NOTIFY,
                             reinterpret_cast<const xcb_enter_notify_event_t*>(event));
            }
            std::free(event);
        }
    }

    // The crossings a grab makes as it begins or ends are left out: the
    // pointer did not move, and a grab's end would count as a new entry.
    void takeCrossing(bool entered, const xcb_enter_notify_event_t* crossing) const {
        if (crossing->mode != XCB_NOTIFY_MODE_NORMAL && crossing->mode != XCB_NOTIFY_MODE_WHILE_GRABBED)
            return;
        if (m_sensors.count(crossing->event) == 0)
            return;
        m_crossings.push_back({crossing->event, entered});
    }

    void deliverCrossings() {
        std::vector<Crossing> crossings;
        crossings.swap(m_crossings);
        for (const Crossing& crossing : crossings) {
            // A handler may hide or destroy sensors: each is looked up anew.
            const auto found = m_sensors.find(crossing.m_window);
            if (found == m_sensors.end())
                continue;
            const std::shared_ptr<Handlers> handlers = found->second.m_handlers;
            const std::function<void()>& handler =
                crossing.m_entered ? handlers->m_entered : handlers->m_exited;
            if (handler)
                handler();
        }
    }

    void takeRawEvent(quint16 eventType, const xcb_generic_event_t* event) const {
        // Every raw event type shares the button event's layout up to `detail`.
        const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
        const quint32 detail = raw->detail;
        const quint16 source = raw->sourceid;
        switch (eventType) {
        case XCB_INPUT_RAW_MOTION:
            // Motions in a row are one move: they all get the same position.
            if (!m_pending.empty() && m_pending.back().m_type == RawEventType::motion &&
                m_pending.back().m_source == source)
                return;
            m_pending.push_back({RawEventType::motion, 0, source});
            return;
        case XCB_INPUT_RAW_BUTTON_PRESS:
            m_pending.push_back({RawEventType::buttonPress, detail, source});
            return;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            m_pending.push_back({RawEventType::buttonRelease, detail, source});
            return;
        case XCB_INPUT_RAW_KEY_PRESS:
            m_pending.push_back({RawEventType::keyPress, detail, source});
            return;
        case XCB_INPUT_RAW_KEY_RELEASE:
            m_pending.push_back({RawEventType::keyRelease, detail, source});
            return;
        default:
            return;
        }
    }

    void readEvents() {
        if (!checkConnection())
            return;
        // Each round asks where the pointer is once for all events read; the
        // events that arrive meanwhile make the next round.
        for (int round = 0; round < 16; ++round) {
            takeEvents(true);
            if (m_pending.empty() && m_crossings.empty())
                return;
            if (!m_pending.empty()) {
                std::vector<RawRecord> batch;
                batch.swap(m_pending);
                const std::optional<PointerState> state = queryPointer();
                deliver(batch, state);
            }
            deliverCrossings();
            if (!checkConnection())
                return;
        }
    }

    void deliver(const std::vector<RawRecord>& batch, const std::optional<PointerState>& state) {
        const QPointF location = state ? programPointFromDevicePixels(state->m_position) : QPointF();
        const double uptime = dispatch::uptime();
        for (const RawRecord& record : batch) {
            const Qt::MouseButton button = mouseButtonFromX11(record.m_detail);
            if (record.m_type == RawEventType::buttonPress)
                m_buttons |= button;
            else if (record.m_type == RawEventType::buttonRelease)
                m_buttons &= ~Qt::MouseButtons(button);
            const qint64 subtype =
                categoryOf(record.m_type) == RawEventCategory::keys ? 0 : subtypeOf(record.m_source);
            RawInputEvent event{record.m_type, record.m_detail, location, m_buttons, uptime, subtype};
            dispatchEvent(event);
        }
        // The server's state wins for the buttons it reports, should a press
        // or release have gone unseen.
        if (state) {
            const Qt::MouseButtons core = buttonsFromCoreMask(state->m_mask & kCoreButtonMask);
            const Qt::MouseButtons coreButtons = Qt::LeftButton | Qt::MiddleButton | Qt::RightButton;
            m_buttons = (m_buttons & ~coreButtons) | core;
        }
    }

    // 1 for a device with absolute axes or touch, else 0; asked once per
    // device. A device that is gone (unplugged) answers 0.
    qint64 subtypeOf(quint16 source) {
        const auto known = m_subtypes.find(source);
        if (known != m_subtypes.end())
            return known->second;
        qint64 subtype = 0;
        ReplyPtr<xcb_input_xi_query_device_reply_t> reply(xcb_input_xi_query_device_reply(
            m_connection, xcb_input_xi_query_device(m_connection, source), nullptr));
        // The wait may have read events into xcb's queue; the next round of
        // `readEvents` takes them.
        takeEvents(false);
        if (reply) {
            xcb_input_xi_device_info_iterator_t devices =
                xcb_input_xi_query_device_infos_iterator(reply.get());
            for (; devices.rem > 0 && subtype == 0; xcb_input_xi_device_info_next(&devices)) {
                xcb_input_device_class_iterator_t classes =
                    xcb_input_xi_device_info_classes_iterator(devices.data);
                for (; classes.rem > 0; xcb_input_device_class_next(&classes)) {
                    const xcb_input_device_class_t* deviceClass = classes.data;
                    if (deviceClass->type == XCB_INPUT_DEVICE_CLASS_TYPE_TOUCH) {
                        subtype = 1;
                        break;
                    }
                    if (deviceClass->type == XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR &&
                        reinterpret_cast<const xcb_input_valuator_class_t*>(deviceClass)->mode ==
                            XCB_INPUT_VALUATOR_MODE_ABSOLUTE) {
                        subtype = 1;
                        break;
                    }
                }
            }
            m_subtypes.emplace(source, subtype);
        }
        return subtype;
    }

    void dispatchEvent(const RawInputEvent& event) {
        const RawEventCategory category = categoryOf(event.m_type);
        // Handlers may add or remove handlers while they run: a removed one
        // is not called any more, one added now waits for the next event.
        std::vector<Token> tokens;
        for (const auto& [token, registration] : m_handlers) {
            if (registration.m_categories & category)
                tokens.push_back(token);
        }
        for (const Token token : tokens) {
            const auto found = m_handlers.find(token);
            if (found == m_handlers.end())
                continue;
            const std::shared_ptr<Handler> handler = found->second.m_handler;
            (*handler)(event);
        }
    }

    std::shared_ptr<bool> m_alive;
    mutable xcb_connection_t* m_connection = nullptr;
    mutable bool m_failed = false;
    mutable quint8 m_opcode = 0;
    mutable xcb_window_t m_root = XCB_NONE;
    mutable std::unique_ptr<QSocketNotifier> m_notifier;
    mutable std::vector<RawRecord> m_pending;
    mutable std::vector<Crossing> m_crossings;
    std::map<xcb_window_t, Sensor> m_sensors;
    mutable bool m_drainScheduled = false;
    mutable Qt::MouseButtons m_buttons;
    RawEventCategories m_selected;
    std::map<Token, Registration> m_handlers;
    Token m_lastToken = 0;
    std::map<quint16, qint64> m_subtypes;
};

} // namespace

std::unique_ptr<RawInputSource> createX11RawInputSource() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return std::make_unique<X11RawInputSource>();
}

} // namespace kestrup::input
