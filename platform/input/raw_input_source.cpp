#include "platform/input/raw_input_source.h"

#include "platform/input/x11_raw_input_source.h"
#include "platform/syslog/system_log.h"

#include <QString>

#include <atomic>

namespace kestrup::input {

namespace {

// Wayland, the offscreen platform, or an X server without XInput 2.1.
class UnavailableRawInputSource final : public RawInputSource {
public:
    bool isAvailable() const override { return false; }
    Token addHandler(RawEventCategories, Handler) override {
        reportRawInputUnavailable(QStringLiteral("the desktop is not an X11 session"));
        return 0;
    }
    void removeHandler(Token) override {}
    std::optional<QPointF> pointerLocation() const override { return std::nullopt; }
};

RawInputSource*& overrideSource() {
    static RawInputSource* source = nullptr;
    return source;
}

} // namespace

void reportRawInputUnavailable(const QString& reason) {
    // Once per process: every monitor that asks would otherwise repeat it.
    static std::atomic<bool> reported{false};
    if (reported.exchange(true))
        return;
    syslog::write(syslog::programSubsystem, QStringLiteral("input"),
                  QStringLiteral("Global pointer and key events are not available: ") + reason);
}

Qt::MouseButton mouseButtonFromX11(quint32 button) {
    switch (button) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    case 8:
        return Qt::BackButton;
    case 9:
        return Qt::ForwardButton;
    default:
        return Qt::NoButton;
    }
}

RawEventCategory categoryOf(RawEventType type) {
    switch (type) {
    case RawEventType::motion:
        return RawEventCategory::motion;
    case RawEventType::buttonPress:
    case RawEventType::buttonRelease:
        return RawEventCategory::buttons;
    case RawEventType::keyPress:
    case RawEventType::keyRelease:
        return RawEventCategory::keys;
    }
    return RawEventCategory::motion;
}

std::unique_ptr<RawInputSource> createSystemRawInputSource() {
    if (std::unique_ptr<RawInputSource> x11 = createX11RawInputSource())
        return x11;
    return std::make_unique<UnavailableRawInputSource>();
}

RawInputSource& RawInputSource::shared() {
    if (RawInputSource* source = overrideSource())
        return *source;
    // Never destroyed: handlers may still be removed while the process exits.
    static RawInputSource* system = createSystemRawInputSource().release();
    return *system;
}

void RawInputSource::setSharedForTesting(RawInputSource* source) {
    overrideSource() = source;
}

} // namespace kestrup::input
