#include "platform/input/edge_sensor_windows.h"

#include "platform/input/raw_input_source.h"
#include "platform/syslog/system_log.h"

#include <atomic>

namespace kestrup::input {

namespace {

// Wayland, the offscreen platform, or an X server the raw input source
// could not use.
class UnavailableEdgeSensorWindows final : public EdgeSensorWindows {
public:
    Id makeSensor(Handlers) override {
        reportEdgeSensorsUnavailable(QStringLiteral("the desktop is not an X11 session"));
        return 0;
    }
    void placeSensor(Id, const QRect&) override {}
    bool isSensorShown(Id) const override { return false; }
    void hideSensor(Id) override {}
    void destroySensor(Id) override {}
};

} // namespace

void reportEdgeSensorsUnavailable(const QString& reason) {
    // Once per process: every placement would otherwise repeat it.
    static std::atomic<bool> reported{false};
    if (reported.exchange(true))
        return;
    syslog::write(syslog::programSubsystem, QStringLiteral("input"),
                  QStringLiteral("Reverse-hide edge sensors are not available, so reverse-hide mode never "
                                 "hides the shelves: ") +
                      reason);
}

EdgeSensorWindows& EdgeSensorWindows::shared() {
    if (EdgeSensorWindows* sensors = RawInputSource::shared().edgeSensorWindows())
        return *sensors;
    static UnavailableEdgeSensorWindows unavailable;
    return unavailable;
}

} // namespace kestrup::input
