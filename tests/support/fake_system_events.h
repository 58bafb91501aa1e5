#pragma once

// System events for tests: a test sends any of the signals of SystemEvents
// itself, when it wants. Install it with `install()`; the destructor puts
// the system's events back.

#include "platform/systemevents/system_events.h"

namespace kestrup::test {

class FakeSystemEvents : public SystemEvents {
public:
    ~FakeSystemEvents() override { uninstall(); }
    void install() {
        SystemEvents::setSharedForTesting(this);
        m_installed = true;
    }
    void uninstall() {
        if (!m_installed)
            return;
        SystemEvents::setSharedForTesting(nullptr);
        m_installed = false;
    }

    void launch(const ApplicationIdentity& application) { Q_EMIT applicationLaunched(application); }
    void terminate(const ApplicationIdentity& application) { Q_EMIT applicationTerminated(application); }
    void changeSpace() { Q_EMIT activeSpaceChanged(); }
    void sleep() { Q_EMIT willSleep(); }
    void wake() { Q_EMIT didWake(); }
    void sleepScreens() { Q_EMIT screensDidSleep(); }
    void wakeScreens() { Q_EMIT screensDidWake(); }
    void resignSession() { Q_EMIT sessionDidResignActive(); }
    void activateSession() { Q_EMIT sessionDidBecomeActive(); }
    void changeScreens() { Q_EMIT screenParametersChanged(); }

private:
    bool m_installed = false;
};

} // namespace kestrup::test
