// The edge sensors on the desktop: the windows of platform/input, with the
// program's frames turned into device pixels by the screens' one conversion.

#include "app/reveal/reveal_edge_sensors.h"
#include "platform/input/edge_sensor_windows.h"
#include "platform/screens/screens.h"

#include <QHash>

namespace kestrup {

namespace {

class PlatformEdgeSensorWindows final : public RevealEdgeSensorWindows {
public:
    quint64 makeWindow(Handlers handlers) override {
        return sensors().makeSensor({std::move(handlers.m_entered), std::move(handlers.m_exited)});
    }
    void setFrame(quint64 window, const QRectF& frame) override {
        // Placing raises the window; a hidden one is shown by `orderFront`.
        m_frames[window] = Screens::shared().devicePixelRect(frame);
        if (sensors().isSensorShown(window))
            sensors().placeSensor(window, m_frames[window]);
    }
    bool isVisible(quint64 window) const override { return sensors().isSensorShown(window); }
    void orderFront(quint64 window) override {
        if (m_frames.contains(window))
            sensors().placeSensor(window, m_frames[window]);
    }
    void orderOut(quint64 window) override { sensors().hideSensor(window); }
    void close(quint64 window) override {
        m_frames.remove(window);
        sensors().destroySensor(window);
    }

private:
    static input::EdgeSensorWindows& sensors() { return input::EdgeSensorWindows::shared(); }
    QHash<quint64, QRect> m_frames;
};

} // namespace

std::shared_ptr<RevealEdgeSensorWindows> createPlatformEdgeSensorWindows() {
    return std::make_shared<PlatformEdgeSensorWindows>();
}

} // namespace kestrup
