#pragma once

// The system's events the application observes: the active desktop (Space)
// changing, applications launching and terminating, sleep and wake, the
// screens sleeping and waking, the session becoming inactive and active
// again, and the screens changing. Each is a signal, sent on the main thread
// once per change the system reports; receivers debounce as they need.
//
// Code reaches them through `SystemEvents::shared()`, which tests replace
// with a fake (tests/support/fake_system_events.h).

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace kestrup {

class Dock;
class X11ClientList;

// The identity the Dock's window launches and terminates as.
inline constexpr const char* kDockBundleIdentifier = "com.apple.dock";

// An application as a launch or termination names it.
struct ApplicationIdentity {
    // The desktop-file id; empty when no desktop entry is found.
    QString m_bundleIdentifier;
    qint64 m_processId = 0;
    QString m_name;

    bool operator==(const ApplicationIdentity& other) const = default;
};

class SystemEvents : public QObject {
    Q_OBJECT
public:
    // The events in use: the system's (made on the main thread at first use),
    // or the ones installed for tests.
    static SystemEvents& shared();
    // Installs `events` (not owned) in place of the system's; null puts the
    // system's back.
    static void setSharedForTesting(SystemEvents* events);

    explicit SystemEvents(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void activeSpaceChanged();
    void applicationLaunched(const kestrup::ApplicationIdentity& application);
    void applicationTerminated(const kestrup::ApplicationIdentity& application);
    void willSleep();
    void didWake();
    void screensDidSleep();
    void screensDidWake();
    void sessionDidResignActive();
    void sessionDidBecomeActive();
    void screenParametersChanged();
};

// Where the system's events come from: the X11 client list (applications
// are processes with client windows; a client entering or leaving full
// screen is a Space change, as a full-screen window is a Space of its own),
// the Dock's window, the root window's _NET_CURRENT_DESKTOP, QScreen, and on
// D-Bus logind (PrepareForSleep; the Active property of this process's
// session) and org.freedesktop.ScreenSaver (ActiveChanged). A missing bus or
// service says so in one line and leaves its events out. The system bus is
// the one DBUS_SYSTEM_BUS_ADDRESS names, read when the sources are made.
class SystemEventSources final : public SystemEvents {
    Q_OBJECT
public:
    // Follows `clients` and `dock` (not owned). Main thread.
    SystemEventSources(X11ClientList& clients, Dock& dock, QObject* parent = nullptr);
    ~SystemEventSources() override;

private Q_SLOTS:
    void prepareForSleep(bool start);
    void screenSaverActiveChanged(bool active);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated, const QDBusMessage& message);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kestrup
