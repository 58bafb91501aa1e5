// The event monitors of the pointer logic on the desktop: global monitors
// from the raw input source (XInput2 raw events on X11, which still arrive
// while another program grabs the pointer or drags), local monitors from the
// application's event filter, and, without raw input, a 60 Hz poll of the
// pointer position in place of global motion.

#include "app/foundation/log.h"
#include "app/reveal/reveal_pointer_seams.h"
#include "platform/dispatch/dispatch.h"
#include "platform/input/local_event_monitors.h"
#include "platform/input/raw_input_source.h"

#include <QGuiApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWindow>

#include <cmath>
#include <map>

namespace kestrup {

namespace {

constexpr double kPollInterval = 1.0 / 60;

RevealPointerEventType typeForButtons(Qt::MouseButtons buttons) {
    if (buttons & Qt::LeftButton)
        return RevealPointerEventType::leftMouseDragged;
    if (buttons & Qt::RightButton)
        return RevealPointerEventType::rightMouseDragged;
    if (buttons != Qt::NoButton)
        return RevealPointerEventType::otherMouseDragged;
    return RevealPointerEventType::mouseMoved;
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// Whether one of the program's visible windows lies under the point (program
// space).
bool isOverOwnWindow(const QPointF& location) {
    if (!qGuiApp)
        return false;
    const QPoint qt = Screens::shared().toQt(location).toPoint();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->geometry().contains(qt))
            return true;
    }
    return false;
}

QPointF wholeDelta(const std::optional<QPointF>& previous, const QPointF& location) {
    if (!previous)
        return QPointF();
    const QPointF d = location - *previous;
    return QPointF(std::round(d.x()), std::round(d.y()));
}

class PlatformPointerMonitors final : public RevealPointerMonitors {
public:
    ~PlatformPointerMonitors() override {
        for (auto& [token, monitor] : m_monitors)
            release(monitor);
    }

    std::optional<quint64> addGlobalPointerMonitor(PointerHandler handler) override {
        input::RawInputSource& raw = input::RawInputSource::shared();
        Monitor monitor;
        if (raw.isAvailable()) {
            auto state = std::make_shared<GlobalPointerState>();
            monitor.m_raw = raw.addHandler(
                input::RawEventCategory::motion | input::RawEventCategory::buttons,
                [state, handler](const input::RawInputEvent& event) { deliverRaw(*state, handler, event); });
            if (monitor.m_raw == 0)
                return std::nullopt;
        } else {
            // No buttons and no modifiers: only where the pointer is.
            auto previous = std::make_shared<std::optional<QPointF>>();
            monitor.m_poll = dispatch::runRepeating(kPollInterval, [previous, handler] {
                const std::optional<QPointF> location = input::RawInputSource::shared().pointerLocation();
                if (!location || *previous == location)
                    return;
                RevealPointerEvent event;
                event.m_timestamp = dispatch::uptime();
                event.m_delta = wholeDelta(*previous, *location);
                event.m_location = *location;
                *previous = location;
                if (!isOverOwnWindow(*location))
                    handler(event);
            });
        }
        return store(std::move(monitor));
    }

    std::optional<quint64> addLocalPointerMonitor(PointerHandler handler) override {
        auto previous = std::make_shared<std::optional<QPointF>>();
        Monitor monitor;
        monitor.m_local = input::LocalEventMonitors::shared().add(
            input::LocalEventKind::mouseMoved, [previous, handler](QEvent* event) {
                const auto* mouse = static_cast<const QMouseEvent*>(event);
                const QPointF location = Screens::shared().fromQt(mouse->globalPosition());
                RevealPointerEvent pointerEvent;
                pointerEvent.m_type = typeForButtons(mouse->buttons());
                pointerEvent.m_subtype = subtypeOf(mouse->pointingDevice());
                pointerEvent.m_timestamp = dispatch::uptime();
                pointerEvent.m_delta = wholeDelta(*previous, location);
                pointerEvent.m_location = location;
                *previous = location;
                handler(pointerEvent);
                return event;
            });
        return store(std::move(monitor));
    }

    std::optional<quint64> addGlobalFlagsMonitor(FlagsHandler handler) override {
        input::RawInputSource& raw = input::RawInputSource::shared();
        if (!raw.isAvailable())
            return std::nullopt;
        auto last = std::make_shared<Qt::KeyboardModifiers>(QGuiApplication::queryKeyboardModifiers());
        Monitor monitor;
        monitor.m_raw =
            raw.addHandler(input::RawEventCategory::keys, [last, handler](const input::RawInputEvent&) {
                // A key that changes no modifier is no flags change; while one of
                // the program's windows has the keyboard the local monitor sees it.
                const Qt::KeyboardModifiers now = QGuiApplication::queryKeyboardModifiers();
                if (now == *last)
                    return;
                *last = now;
                if (!QGuiApplication::focusWindow())
                    handler();
            });
        if (monitor.m_raw == 0)
            return std::nullopt;
        return store(std::move(monitor));
    }

    std::optional<quint64> addLocalFlagsMonitor(FlagsHandler handler) override {
        Monitor monitor;
        monitor.m_local = input::LocalEventMonitors::shared().add(
            input::LocalEventKind::keyDown | input::LocalEventKind::keyUp, [handler](QEvent* event) {
                if (isModifierKey(static_cast<const QKeyEvent*>(event)->key()))
                    handler();
                return event;
            });
        return store(std::move(monitor));
    }

    void removeMonitor(quint64 token) override {
        const auto found = m_monitors.find(token);
        if (found == m_monitors.end())
            return;
        release(found->second);
        m_monitors.erase(found);
    }

    Qt::KeyboardModifiers keyboardModifiers() const override {
        return qGuiApp ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
    }

private:
    struct Monitor {
        input::RawInputSource::Token m_raw = 0;
        input::LocalEventMonitors::Token m_local = 0;
        dispatch::WorkItem m_poll;
    };
    // What the global pointer monitor remembers between raw events.
    struct GlobalPointerState {
        std::optional<QPointF> m_previous;
        // The buttons went down over one of the program's windows: the
        // press, its moves and its release are the program's own.
        bool m_pressBeganInside = false;
    };

    static qint64 subtypeOf(const QPointingDevice* device) {
        if (!device)
            return 0;
        switch (device->type()) {
        case QInputDevice::DeviceType::Stylus:
        case QInputDevice::DeviceType::Airbrush:
        case QInputDevice::DeviceType::TouchScreen:
            return 1;
        default:
            return 0;
        }
    }

    static void deliverRaw(GlobalPointerState& state, const PointerHandler& handler,
                           const input::RawInputEvent& raw) {
        if (raw.m_type == input::RawEventType::buttonPress) {
            // Only the first button of a chord decides whose press it is.
            if ((raw.m_buttons & ~Qt::MouseButtons(input::mouseButtonFromX11(raw.m_detail))) == Qt::NoButton)
                state.m_pressBeganInside = isOverOwnWindow(raw.m_location);
            return;
        }
        if (raw.m_type == input::RawEventType::buttonRelease) {
            if (raw.m_buttons == Qt::NoButton)
                state.m_pressBeganInside = false;
            return;
        }
        if (raw.m_type != input::RawEventType::motion)
            return;
        RevealPointerEvent event;
        event.m_type = typeForButtons(raw.m_buttons);
        event.m_subtype = raw.m_subtype;
        event.m_timestamp = raw.m_uptime;
        event.m_delta = wholeDelta(state.m_previous, raw.m_location);
        event.m_location = raw.m_location;
        state.m_previous = raw.m_location;
        const bool held = raw.m_buttons != Qt::NoButton;
        if (held ? state.m_pressBeganInside : isOverOwnWindow(raw.m_location))
            return;
        handler(event);
    }

    static void release(Monitor& monitor) {
        if (monitor.m_raw)
            input::RawInputSource::shared().removeHandler(monitor.m_raw);
        if (monitor.m_local)
            input::LocalEventMonitors::shared().remove(monitor.m_local);
        monitor.m_poll.cancel();
    }

    quint64 store(Monitor monitor) {
        const quint64 token = ++m_lastToken;
        m_monitors.emplace(token, std::move(monitor));
        return token;
    }

    std::map<quint64, Monitor> m_monitors;
    quint64 m_lastToken = 0;
};

} // namespace

std::shared_ptr<RevealPointerMonitors> createPlatformPointerMonitors() {
    return std::make_shared<PlatformPointerMonitors>();
}

} // namespace kestrup
