#pragma once

// Runs the query for the Dock's size off the main thread with a time-out, so
// that a hung or slow X server never freezes the shelves for long. It keeps
// the last good size as a cache, refuses to start a second query while one
// runs, and counts consecutive permission failures of the probes. The callers
// decide about retries, alerts and logging of the outcome; the runner only
// runs, caches and counts.
//
// The query itself is behind `DockSizeQuery`: the system's reads the size of
// the window the Dock stand-in chose, on a connection to the X server of its
// own; without such a window it answers the size of the Dock's estimated
// frame; tests give one that answers what they need, or hangs.

#include "platform/dispatch/dispatch.h"

#include <QList>
#include <QMutex>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kestrup {

// Error numbers of a Dock size query that the probes tell apart.
inline constexpr int kDockSizeAccessibilityNotAllowedError = -1719;
inline constexpr int kDockSizeAccessibilityDisabledError = -25211;
inline constexpr int kDockSizeAppleEventsNotAuthorizedError = -1743;
// The runner's own: no valid size.
inline constexpr int kDockSizeNotAvailableError = -1728;

// The Dock size script, the literal the probes run.
extern const char* const kDockSizeScript;

struct DockSizeScriptError {
    // None when the error carries no number.
    std::optional<int> m_number;
    QString m_message;

    bool operator==(const DockSizeScriptError& other) const = default;
    // The error's entries as the log writes them:
    // {NSAppleScriptErrorMessage = "..."; NSAppleScriptErrorNumber = -1728;}
    QString description() const;
};

// What one query answered: an error, or a result that should be a list of
// numbers (width, then height).
struct DockSizeScriptOutcome {
    std::optional<DockSizeScriptError> m_error;
    // None when the result is not a list.
    std::optional<QList<double>> m_list;
};

class DockSizeQuery {
public:
    virtual ~DockSizeQuery() = default;
    // Called on the main thread just before a query starts, to take what the
    // worker may not read itself.
    virtual void prepare() {}
    // Runs on the runner's worker; may take as long as it likes.
    virtual DockSizeScriptOutcome execute(const QString& script) = 0;
};

// The system's query: the size, in points, of the Dock stand-in's window,
// read on the worker's own X connection; without that window the size of the
// Dock's estimated frame for the current edge and main screen; error -1728
// when no frame can be had.
class SystemDockSizeQuery : public DockSizeQuery {
public:
    SystemDockSizeQuery();
    ~SystemDockSizeQuery() override;
    void prepare() override;
    DockSizeScriptOutcome execute(const QString& script) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

struct DockSizeRunResult {
    std::optional<DockSizeScriptError> m_error;
    // Also true when the runner was busy with an earlier query.
    bool m_timedOut = false;
    bool m_hasCachedSize = false;
    QSizeF m_size{0, 0};
};

class KestrupDockSizeScriptRunner {
public:
    static constexpr int permissionRecoveryRestartThreshold = 25;
    static constexpr double kTimeout = 0.8;

    // The runner all probes share: over the system's query, made at first use.
    static KestrupDockSizeScriptRunner& shared();
    // Installs `runner` (not owned) in place of the shared one; null puts the
    // system's back.
    static void setSharedForTesting(KestrupDockSizeScriptRunner* runner);

    explicit KestrupDockSizeScriptRunner(std::unique_ptr<DockSizeQuery> query);
    // Waits for a query still running.
    ~KestrupDockSizeScriptRunner();
    KestrupDockSizeScriptRunner(const KestrupDockSizeScriptRunner&) = delete;
    KestrupDockSizeScriptRunner& operator=(const KestrupDockSizeScriptRunner&) = delete;

    // Who hears that a query worked, which proves Accessibility trust (the
    // application delegate's permission gate). Called on the main queue.
    void setAccessibilityTrustObserver(std::function<void()> observer);

    // Runs the query and waits at most `timeout` seconds of the platform
    // clock for it. A query that outlives its caller still refreshes the
    // cache; until it ends, every run answers busy (timed out) at once. A
    // result that is not a list of a positive width and a height above
    // `heightOffset` is error -1728. Main thread.
    DockSizeRunResult run(const QString& script, double heightOffset, double timeout);
    // A permission error taken to be passing: clears the failure streak and
    // answers the cached size, none when nothing is cached.
    std::optional<QSizeF> transientFallback(const std::optional<DockSizeScriptError>& error,
                                            const QString& context, const QString& fallbackName);
    // Counts a -1719 or -1743 failure (warning once when the streak reaches
    // the threshold) and answers the cached size, none when nothing is cached.
    std::optional<QSizeF> recordPermissionProbeFailure(const std::optional<DockSizeScriptError>& error,
                                                       const QString& context);
    // After a query that worked: tells the trust observer and ends the streak.
    void clearPermissionProbeFailures(const QString& context);
    QSizeF cachedDockSize() const;
    int consecutivePermissionProbeFailures() const;

private:
    struct State {
        mutable QMutex m_lock;
        QSizeF m_cachedDockSize{0, 0};
        bool m_isRunning = false;
        int m_consecutivePermissionProbeFailures = 0;
        bool m_permissionRecoveryRestartScheduled = false;
    };

    std::unique_ptr<DockSizeQuery> m_query;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::function<void()> m_trustObserver;
    // Last, so it goes first and waits for a running query while the query
    // still exists.
    dispatch::SerialQueue m_workQueue{QStringLiteral("com.wrenfold.Kestrup.dock-size-script")};
};

} // namespace kestrup
