#pragma once

// The crash-reporting client: it is started and closed as the user's consent
// says, and keeps a scope of extras (settings, the last uncaught exception)
// that goes into the local crash report. Nothing is ever sent anywhere. The
// scope is kept pre-serialised, so the fatal-signal handler can write it
// without allocating or locking.

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstddef>
#include <functional>

namespace kestrup::crashclient {

struct Options {
    QString m_dsn;
    QString m_endpoint;
    double m_tracesSampleRate = 1.0;
    bool m_enableCrashHandler = true;
    bool m_enableAppHangTracking = false;
    bool m_debug = false;
};

// The lines the caller logs (as warnings) when it starts or closes the client.
inline constexpr const char* kStartedLine = "Warning: Crash reporter started: crash reports are kept locally";
inline constexpr const char* kStoppedLine = "Warning: Crash reporter stopped";

// Starts the client (again, with new options, when it runs already).
void start(const Options& options);
void close();
bool isStarted();
Options options();

// The extras of the client's scope.
class Scope {
public:
    void setExtra(const QString& key, const QVariant& value) { m_extras.insert(key, value); }
    void removeExtra(const QString& key) { m_extras.remove(key); }
    QVariantMap extras() const { return m_extras; }

private:
    QVariantMap m_extras;
};

// Lets `block` change the scope, then serialises it once. Main thread or any
// one thread at a time.
void configureScope(const std::function<void(Scope&)>& block);
// The scope as it is now.
QVariantMap scopeExtras();

// The serialised scope (compact JSON) for the crash handler: async-signal-safe.
// Empty while the client is not started. The bytes stay valid for the life of
// the process.
struct SerializedScope {
    const char* m_data = nullptr;
    std::size_t m_size = 0;
};
SerializedScope serializedScopeForCrashReport();

// Tests: back to stopped with an empty scope.
void resetForTesting();

} // namespace kestrup::crashclient
