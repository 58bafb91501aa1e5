#pragma once

// The raw input source: the pointer's motion and the mouse buttons (and, for
// those who ask, the keys) of the whole desktop, whichever program they go
// to. On X11 these are XInput 2.1 raw events on the root window, read on a
// connection of our own, so they keep arriving while another program holds a
// grab or runs a drag. Elsewhere the source is not available and says so once.
//
// Code reaches it through `RawInputSource::shared()`, which tests replace with
// a fake (tests/support/fake_raw_input_source.h). Main thread only: handlers
// run on the main thread, from the event loop.

#include <QFlags>
#include <QPointF>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup::input {

class EdgeSensorWindows;

enum class RawEventType { motion, buttonPress, buttonRelease, keyPress, keyRelease };

// What a handler asks for; keys are read only while a handler wants them.
enum class RawEventCategory { motion = 0x1, buttons = 0x2, keys = 0x4 };
Q_DECLARE_FLAGS(RawEventCategories, RawEventCategory)

struct RawInputEvent {
    RawEventType m_type = RawEventType::motion;
    // The X button number of a button event (1 left, 2 middle, 3 right, 4 to
    // 7 the wheels, 8 back, 9 forward), the key code of a key event, 0 for
    // motion.
    quint32 m_detail = 0;
    // Where the pointer is after the event, in the program's screen space.
    QPointF m_location;
    // The buttons held after the event.
    Qt::MouseButtons m_buttons;
    // When the event was read, on the platform clock's uptime.
    double m_uptime = 0;
    // The kind of device behind a pointer event: 0 for a mouse or touchpad,
    // 1 for one with absolute axes or touch (a tablet, a touch screen).
    qint64 m_subtype = 0;

    bool operator==(const RawInputEvent& other) const = default;
};

// The Qt button of an X button number; Qt::NoButton for the wheels and
// numbers Qt has no button for.
Qt::MouseButton mouseButtonFromX11(quint32 button);

// The category an event type belongs to.
RawEventCategory categoryOf(RawEventType type);

class RawInputSource {
public:
    using Handler = std::function<void(const RawInputEvent&)>;
    // Names a registered handler; 0 is never a valid token.
    using Token = quint64;

    virtual ~RawInputSource() = default;

    // The source in use: the system's, or the one installed for tests.
    static RawInputSource& shared();
    // Installs `source` (not owned) in place of the system's; null puts the
    // system's back.
    static void setSharedForTesting(RawInputSource* source);

    // Whether events can arrive at all (X11 with XInput 2.1 or later).
    virtual bool isAvailable() const = 0;
    // Registers `handler` for the events of `categories`; returns its token,
    // or 0 when the source is not available.
    virtual Token addHandler(RawEventCategories categories, Handler handler) = 0;
    // Unregisters a handler; unknown tokens and 0 are ignored. A handler may
    // remove itself or another while it runs.
    virtual void removeHandler(Token token) = 0;
    // The pointer's current location in the program's screen space; none
    // when it cannot be read.
    virtual std::optional<QPointF> pointerLocation() const = 0;
    // The edge sensors made on the source's connection; null when the
    // source has none (edge_sensor_windows.h).
    virtual EdgeSensorWindows* edgeSensorWindows() { return nullptr; }
};

// A new source of the system's: the X11 one under Qt's xcb platform, else one
// that is not available. `shared()` makes one of these on first use.
std::unique_ptr<RawInputSource> createSystemRawInputSource();

} // namespace kestrup::input

Q_DECLARE_OPERATORS_FOR_FLAGS(kestrup::input::RawEventCategories)
