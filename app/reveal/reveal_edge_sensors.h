#pragma once

// The reverse-hide edge sensors as the reveal engine sees them: invisible
// windows on the shelves' edge that report the pointer entering and leaving,
// each with a sensor view that names it in traces. The platform's windows
// (platform/input) stand behind `createPlatformEdgeSensorWindows`; tests give
// their own. Main thread.

#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace kestrup {

class RevealEngine;

class RevealEdgeSensorWindows {
public:
    struct Handlers {
        std::function<void()> m_entered;
        std::function<void()> m_exited;
    };
    virtual ~RevealEdgeSensorWindows() = default;
    // Makes one sensor window, not shown yet; 0 when none could be made.
    virtual quint64 makeWindow(Handlers handlers) = 0;
    // Moves the window onto `frame` (the program's screen space) and raises it.
    virtual void setFrame(quint64 window, const QRectF& frame) = 0;
    virtual bool isVisible(quint64 window) const = 0;
    // Shows the window without activating the program.
    virtual void orderFront(quint64 window) = 0;
    // Hides the window; it stays for reuse.
    virtual void orderOut(quint64 window) = 0;
    // Destroys the window.
    virtual void close(quint64 window) = 0;
};

// The platform's sensor windows, in device pixels on X11.
std::shared_ptr<RevealEdgeSensorWindows> createPlatformEdgeSensorWindows();

// The view inside a sensor window: it reaches the engine while the engine
// lives, and names the sensor.
struct ReverseHideEdgeSensorView {
    std::weak_ptr<bool> m_appDelegate;
    QString m_source = QStringLiteral("reverseHideEdgeSensor");
};

// One sensor window and its view.
struct ReverseHideEdgeSensorWindow {
    quint64 m_window = 0;
    std::shared_ptr<ReverseHideEdgeSensorView> m_view;
    bool operator==(const ReverseHideEdgeSensorWindow& other) const = default;
};

} // namespace kestrup
