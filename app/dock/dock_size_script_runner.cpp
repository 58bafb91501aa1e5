#include "app/dock/dock_size_script_runner.h"

#include "app/dock/dock_geometry.h"
#include "app/dock/dock_utilities.h"
#include "app/foundation/log.h"
#include "platform/dock/dock.h"
#include "platform/permissions/permission_probe.h"
#include "platform/screens/screens.h"
#include "platform/x11/xcb_support.h"

#include <QGuiApplication>
#include <QMutexLocker>

#include <xcb/xcb.h>

#include <atomic>
#include <cmath>

namespace kestrup {

const char* const kDockSizeScript = "tell application \"System Events\"\n"
                                    "    tell process \"Dock\"\n"
                                    "        set dockSize to size of list 1\n"
                                    "        return dockSize\n"
                                    "    end tell\n"
                                    "end tell";

namespace {

std::atomic<KestrupDockSizeScriptRunner*> s_installed{nullptr};

DockSizeScriptError notAvailableError() {
    return {kDockSizeNotAvailableError, QStringLiteral("Dock size is not available yet")};
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

int errorNumber(const std::optional<DockSizeScriptError>& error) {
    return error && error->m_number ? *error->m_number : 0;
}

QString tracePrefix(const QString& context) {
    return QStringLiteral("PERMISSION_RECOVERY_DEBUG | context:") + context;
}

std::optional<QSizeF> nonZero(const QSizeF& size) {
    if (size.width() == 0 && size.height() == 0)
        return std::nullopt;
    return size;
}

} // namespace

QString DockSizeScriptError::description() const {
    QString text = QStringLiteral("{");
    if (!m_message.isNull())
        text += QStringLiteral("NSAppleScriptErrorMessage = \"") + m_message + QStringLiteral("\"; ");
    if (m_number)
        text +=
            QStringLiteral("NSAppleScriptErrorNumber = ") + QString::number(*m_number) + QStringLiteral("; ");
    return text.trimmed() + QLatin1Char('}');
}

// --- the system's query ----------------------------------------------------------

struct SystemDockSizeQuery::Impl {
    // Taken on the main thread before each query.
    std::optional<DockWindow> m_window;
    std::optional<QSizeF> m_estimate;
    // The worker's own connection, opened at its first query.
    xcb_connection_t* m_connection = nullptr;
    bool m_onX11 = false;

    // The window's size in points; none when it has gone or X is not there.
    std::optional<QSizeF> windowSize(const DockWindow& window) {
        // Only a program on X has an X server to ask.
        if (!m_onX11)
            return std::nullopt;
        if (!m_connection) {
            int screenNumber = 0;
            m_connection = xcb_connect(nullptr, &screenNumber);
        }
        if (xcb_connection_has_error(m_connection))
            return std::nullopt;
        const auto geometry = xcb::reply<xcb_get_geometry_reply_t>(
            m_connection, xcb_get_geometry_reply, xcb_get_geometry(m_connection, window.m_window));
        if (!geometry)
            return std::nullopt;
        // The stand-in's frames carry the window's scale: points per device pixel.
        const double scaleX =
            window.m_deviceFrame.width() > 0 ? window.m_frame.width() / window.m_deviceFrame.width() : 1.0;
        const double scaleY =
            window.m_deviceFrame.height() > 0 ? window.m_frame.height() / window.m_deviceFrame.height() : 1.0;
        return QSizeF(geometry->width * scaleX, geometry->height * scaleY);
    }
};

SystemDockSizeQuery::SystemDockSizeQuery() : d(std::make_unique<Impl>()) {}

SystemDockSizeQuery::~SystemDockSizeQuery() {
    if (d->m_connection)
        xcb_disconnect(d->m_connection);
}

void SystemDockSizeQuery::prepare() {
    d->m_onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    d->m_window = Dock::shared().dockWindow();
    d->m_estimate.reset();
    if (d->m_window)
        d->m_estimate = d->m_window->m_frame.size();
    // Without a window of its own, the Dock is where its settings put it.
    if (!d->m_window || d->m_window->m_frame.isEmpty()) {
        if (const std::optional<Screen> screen = Screens::shared().mainScreen()) {
            if (const std::optional<QRectF> frame = DockUtilities::shared().estimatedDockFrame(*screen))
                d->m_estimate = frame->size();
        }
    }
}

DockSizeScriptOutcome SystemDockSizeQuery::execute(const QString& script) {
    Q_UNUSED(script);
    std::optional<QSizeF> size;
    if (d->m_window)
        size = d->windowSize(*d->m_window);
    if (!size)
        size = d->m_estimate;
    if (!size)
        return {notAvailableError(), std::nullopt};
    return {std::nullopt, QList<double>{size->width(), size->height()}};
}

// --- the runner -------------------------------------------------------------------

KestrupDockSizeScriptRunner& KestrupDockSizeScriptRunner::shared() {
    if (KestrupDockSizeScriptRunner* installed = s_installed.load())
        return *installed;
    static KestrupDockSizeScriptRunner system(std::make_unique<SystemDockSizeQuery>());
    return system;
}

void KestrupDockSizeScriptRunner::setSharedForTesting(KestrupDockSizeScriptRunner* runner) {
    s_installed.store(runner);
}

KestrupDockSizeScriptRunner::KestrupDockSizeScriptRunner(std::unique_ptr<DockSizeQuery> query)
    : m_query(std::move(query)) {}

KestrupDockSizeScriptRunner::~KestrupDockSizeScriptRunner() = default;

void KestrupDockSizeScriptRunner::setAccessibilityTrustObserver(std::function<void()> observer) {
    m_trustObserver = std::move(observer);
}

DockSizeRunResult KestrupDockSizeScriptRunner::run(const QString& script, double heightOffset,
                                                   double timeout) {
    auto busyAnswer = [this]() {
        DockSizeRunResult result;
        result.m_timedOut = true;
        QMutexLocker locker(&m_state->m_lock);
        result.m_size = m_state->m_cachedDockSize;
        result.m_hasCachedSize = nonZero(result.m_size).has_value();
        return result;
    };
    {
        QMutexLocker locker(&m_state->m_lock);
        if (m_state->m_isRunning) {
            locker.unlock();
            return busyAnswer();
        }
        m_state->m_isRunning = true;
    }

    struct Record {
        QMutex m_lock;
        DockSizeRunResult m_result;
        dispatch::Semaphore m_done;
    };
    auto record = std::make_shared<Record>();
    m_query->prepare();
    DockSizeQuery* query = m_query.get();
    m_workQueue.async([query, script, heightOffset, record, weakState = std::weak_ptr<State>(m_state)]() {
        const DockSizeScriptOutcome outcome = query->execute(script);
        std::optional<DockSizeScriptError> error = outcome.m_error;
        QSizeF size(0, 0);
        if (!error) {
            const QList<double> items = outcome.m_list.value_or(QList<double>{});
            const double width = items.size() > 0 ? items[0] : 0;
            const double height = items.size() > 1 ? items[1] : 0;
            if (outcome.m_list && std::isfinite(width) && std::isfinite(height) && width > 0 &&
                height > heightOffset)
                size = QSizeF(width, height - heightOffset);
            else
                error = notAvailableError();
        }
        const std::shared_ptr<State> state = weakState.lock();
        if (!state) {
            record->m_done.signal();
            return;
        }
        {
            QMutexLocker locker(&state->m_lock);
            if (size.width() > 0 || size.height() > 0)
                state->m_cachedDockSize = size;
            state->m_isRunning = false;
        }
        {
            QMutexLocker locker(&record->m_lock);
            record->m_result.m_size = size;
            record->m_result.m_error = error;
            record->m_result.m_timedOut = false;
        }
        record->m_done.signal();
    });

    if (!record->m_done.wait(timeout))
        return busyAnswer();
    QMutexLocker locker(&record->m_lock);
    DockSizeRunResult result = record->m_result;
    result.m_hasCachedSize = false;
    return result;
}

std::optional<QSizeF>
KestrupDockSizeScriptRunner::transientFallback(const std::optional<DockSizeScriptError>& error,
                                               const QString& context, const QString& fallbackName) {
    const int number = errorNumber(error);
    int cleared = 0;
    QSizeF cached;
    {
        QMutexLocker locker(&m_state->m_lock);
        cleared = m_state->m_consecutivePermissionProbeFailures;
        m_state->m_consecutivePermissionProbeFailures = 0;
        m_state->m_permissionRecoveryRestartScheduled = false;
        cached = m_state->m_cachedDockSize;
    }
    logMessage(tracePrefix(context) + QStringLiteral(" transientFallback:") + fallbackName +
               QStringLiteral(" errorCode:") + QString::number(number) + QStringLiteral(" clearedFailures:") +
               QString::number(cleared) + QStringLiteral(" cachedDockSize:") + dockSizeDescription(cached));
    return nonZero(cached);
}

std::optional<QSizeF>
KestrupDockSizeScriptRunner::recordPermissionProbeFailure(const std::optional<DockSizeScriptError>& error,
                                                          const QString& context) {
    const int number = errorNumber(error);
    if (number != kDockSizeAccessibilityNotAllowedError && number != kDockSizeAppleEventsNotAuthorizedError)
        return nonZero(cachedDockSize());

    const bool trusted = PermissionProbe::shared().isAccessibilityTrusted();
    int failures = 0;
    bool crossedNow = false;
    QSizeF cached;
    {
        QMutexLocker locker(&m_state->m_lock);
        failures = ++m_state->m_consecutivePermissionProbeFailures;
        if (failures >= permissionRecoveryRestartThreshold &&
            !m_state->m_permissionRecoveryRestartScheduled) {
            m_state->m_permissionRecoveryRestartScheduled = true;
            crossedNow = true;
        }
        cached = m_state->m_cachedDockSize;
    }
    logMessage(tracePrefix(context) + QStringLiteral(" errorCode:") + QString::number(number) +
               QStringLiteral(" accessibilityTrusted:") + boolText(trusted) +
               QStringLiteral(" consecutiveFailures:") + QString::number(failures) + QLatin1Char('/') +
               QString::number(permissionRecoveryRestartThreshold) + QStringLiteral(" cachedDockSize:") +
               dockSizeDescription(cached));
    if (crossedNow) {
        logMessage(tracePrefix(context) + QStringLiteral(" restartSuppressedAfterFailures:") +
                       QString::number(failures) + QStringLiteral(" accessibilityTrusted:") +
                       boolText(trusted) + QStringLiteral(" cachedDockSize:") + dockSizeDescription(cached),
                   LogMessageType::warning);
    }
    return nonZero(cached);
}

void KestrupDockSizeScriptRunner::clearPermissionProbeFailures(const QString& context) {
    if (m_trustObserver) {
        dispatch::runSoon([observer = m_trustObserver]() { observer(); });
    }
    int taken = 0;
    {
        QMutexLocker locker(&m_state->m_lock);
        taken = m_state->m_consecutivePermissionProbeFailures;
        m_state->m_consecutivePermissionProbeFailures = 0;
        m_state->m_permissionRecoveryRestartScheduled = false;
    }
    if (taken > 0)
        logMessage(tracePrefix(context) + QStringLiteral(" recoveredAfter:") + QString::number(taken));
}

QSizeF KestrupDockSizeScriptRunner::cachedDockSize() const {
    QMutexLocker locker(&m_state->m_lock);
    return m_state->m_cachedDockSize;
}

int KestrupDockSizeScriptRunner::consecutivePermissionProbeFailures() const {
    QMutexLocker locker(&m_state->m_lock);
    return m_state->m_consecutivePermissionProbeFailures;
}

} // namespace kestrup
