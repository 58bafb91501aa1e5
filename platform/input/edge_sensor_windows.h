#pragma once

// Edge sensors: invisible windows that only report the pointer entering and
// leaving them. On X11 each is an InputOnly, override-redirect window on the
// raw input source's own connection, selecting EnterWindow and LeaveWindow:
// override-redirect keeps it on every desktop, above full-screen windows and
// out of the window list, and it never takes the focus. Elsewhere there are
// none, and the first attempt to make one says so once.
//
// Frames are device pixels in root-window coordinates. Main thread only:
// handlers run on the main thread, from the event loop.

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace kestrup::input {

class EdgeSensorWindows {
public:
    // Names a sensor; on X11 it is the window's id. 0 is never a sensor.
    using Id = quint64;
    struct Handlers {
        std::function<void()> m_entered;
        std::function<void()> m_exited;
    };

    virtual ~EdgeSensorWindows() = default;

    // The sensors of the raw input source in use, else ones that are not
    // available.
    static EdgeSensorWindows& shared();

    // Makes a sensor, not shown yet; 0 when none could be made (no X11, or
    // the server refused the window).
    virtual Id makeSensor(Handlers handlers) = 0;
    // Moves the sensor onto `deviceFrame`, shows it when it is hidden and
    // raises it above its siblings.
    virtual void placeSensor(Id id, const QRect& deviceFrame) = 0;
    virtual bool isSensorShown(Id id) const = 0;
    // Hides the sensor; it stays for the next placement.
    virtual void hideSensor(Id id) = 0;
    // Destroys the sensor; unknown ids are ignored.
    virtual void destroySensor(Id id) = 0;
};

// Writes the one "not available" line of the edge sensors.
void reportEdgeSensorsUnavailable(const QString& reason);

} // namespace kestrup::input
